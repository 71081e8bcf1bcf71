#!/bin/bash
# Checks a release folder, one made here or one downloaded: SHA256SUMS and
# a file for each name in it, one .tar.gz for each architecture of
# packaging/architetture and one .deb for each of packaging/architetture-debian
# besides the eight others; the Debian source package and the .deb files
# with lintian (the findings they allow are debian/'s lintian-overrides,
# which the packages ship, where lintian reads them), its .orig.tar.gz the
# source tarball, and the .deb files' hardening; the .rpm with
# rpmlint (packaging/rpmlint.toml), its hardening, licence and source
# package, which rebuilt here gives the same bytes; the C library alone in
# each packaged program, and each one through the end-to-end table; each
# .tar.gz's program fully static, with musl's notice, run under qemu-user
# with no sysroot or, where this machine runs it, natively through every
# table; the .zip's texts, and the .msi's files the .zip's; and the source
# tarball's program built where it is unpacked, as the README says. The
# tests are this tree's (the default build, made or brought up to date). As
# root it also runs the amd64 archive's program in an empty root and in a
# minimal Debian 11 (glibc 2.31).
# Needs: the README's test packages, lintian, rpm, rpmlint, cpio, qemu-user,
# binutils, msitools, dpkg-dev, the cross C library of each other .deb's
# architecture (libc6-ARCH-cross), and debootstrap as root.
# Usage: packaging/controlla-rilascio.sh [FOLDER]   (default: rilascio/)
set -euo pipefail
cartella=$(realpath "${1:-$(dirname "$0")/../rilascio}")
cd "$(dirname "$0")/.."
# shellcheck source=packaging/lavoro.sh
source packaging/lavoro.sh
for strumento in lintian:lintian rpmlint:rpmlint rpmbuild:rpm rpm2cpio:rpm cpio:cpio dpkg-deb:dpkg readelf:binutils \
    iconv:libc-bin msiextract:msitools dpkg-source:dpkg-dev; do
    command -v "${strumento%%:*}" > /dev/null ||
        { echo "$0 needs ${strumento%%:*}: apt-get install ${strumento#*:}" >&2; exit 1; }
done
cmake --preset prove > "$lavoro/configura.txt" || { cat "$lavoro/configura.txt"; exit 1; }
cmake --build --preset prove > "$lavoro/costruisci.txt" || { cat "$lavoro/costruisci.txt"; exit 1; }
dialogo=$PWD/build/tests/test_dialogo

echo "-- $cartella: SHA256SUMS, and a file for each name in it"
(cd "$cartella" && sha256sum -c --quiet SHA256SUMS)
versione=$(sed -n 's/^[0-9a-f]*  tastiera-\([0-9.]*\)\.tar\.gz$/\1/p' "$cartella/SHA256SUMS")
test -n "$versione"
architetture=$(awk '!/^#/ && NF { print $1 }' packaging/architetture)
# A .deb for each architecture of packaging/architetture-debian and their
# source (.dsc, .debian.tar.xz, .orig.tar.gz), the .rpm and its source, the
# .zip, the .msi, the source tarball.
mapfile -t pacchettiDebian < <(awk '!/^#/ && NF { print $1 }' packaging/architetture-debian)
attesi=$(($(wc -w <<< "$architetture") + ${#pacchettiDebian[@]} + 8))
if [ "$(wc -l < "$cartella/SHA256SUMS")" -ne "$attesi" ] ||
    [ "$(find "$cartella" -maxdepth 1 -type f ! -name SHA256SUMS | wc -l)" -ne "$attesi" ]; then
    echo "$cartella: $attesi files and their sums were expected" >&2
    exit 1
fi

echo "-- the Debian source package and the .deb files: lintian, the .orig.tar.gz, Debian's hardening, the dependency, the C library alone"
dsc=$cartella/tastiera_${versione}-1.dsc
# No error, no warning, no pedantic or informational tag but those the
# packages' own overrides explain; lintian says nothing else as root.
esito=0
# lintian leaves files of its own in TMPDIR: in the work folder they go with it.
# In the release's folder, by the files' names: lintian reads a path's
# letters outside ASCII wrongly, and finds no .debian.tar.xz beside the .dsc.
mapfile -t nomiDeb < <(printf "tastiera_$versione-1_%s.deb\n" "${pacchettiDebian[@]}")
(cd "$cartella" && TMPDIR=$lavoro lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
    "$(basename "$dsc")" "${nomiDeb[@]}") > "$lavoro/lintian.txt" 2>&1 || esito=$?
if [ "$esito" -ne 0 ] || grep -v '^running with root privileges' "$lavoro/lintian.txt"; then
    echo "lintian found more than debian/'s lintian-overrides explain" >&2
    exit 1
fi
cmp "$cartella/tastiera_$versione.orig.tar.gz" "$cartella/tastiera-$versione.tar.gz"
dpkg-source -x "$dsc" "$lavoro/sorgente-debian" > /dev/null  # its checksums, and it unpacks
for arch in "${pacchettiDebian[@]}"; do
    deb=$cartella/tastiera_${versione}-1_$arch.deb
    test "$(dpkg-deb -f "$deb" Architecture)" = "$arch"
    test "$(dpkg-deb -f "$deb" Depends)" = "libc6 (>= 2.34)"
    dpkg-deb -x "$deb" "$lavoro/deb-$arch"
    programma=$lavoro/deb-$arch/usr/bin/tastiera
    readelf -d "$programma" | grep -q BIND_NOW
    readelf -l "$programma" | grep -q GNU_RELRO
    cmake -DPROGRAMMA="$programma" -P tests/solo-libc.cmake
    # The oldest glibc it runs on is the newest symbol version it uses, as the README says.
    glibc=$(nm -D "$programma" | sed -n 's/.*@GLIBC_//p' | sort -V | tail -n 1)
    grep -q "glibc $glibc or later" README.md
    # Each one in the install tables of both READMEs.
    for documento in README.md LEGGIMI.md; do
        grep -q -F "| \`sudo apt install ./$(basename "$deb")\` |" "$documento" ||
            { echo "$documento gives no install of $(basename "$deb")" >&2; exit 1; }
    done
    test -f "$lavoro/deb-$arch/usr/share/man/it/man1/tastiera.1.gz"
    if [ "$arch" = "$(dpkg --print-architecture)" ]; then
        TASTIERA_COMANDO=$(parolaDellaShell "$programma") "$dialogo" --gtest_brief=1
    else
        # Under qemu-user, with Debian's cross C library for it as the root.
        read -r tripletta qemu < <(awk -v arch="$arch" '$1 == arch { print $2, $3 }' packaging/architetture)
        for file in "qemu-$qemu:qemu-user" "/usr/$tripletta/lib/libc.so.6:libc6-$arch-cross"; do
            command -v "${file%%:*}" > /dev/null || [ -f "${file%%:*}" ] ||
                { echo "$0 needs ${file%%:*}: apt-get install ${file#*:}" >&2; exit 1; }
        done
        echo "-- the $arch .deb's program under qemu-$qemu"
        TASTIERA_COMANDO="qemu-$qemu -L /usr/$tripletta $(parolaDellaShell "$programma")" "$dialogo" \
            --gtest_filter='-MemoriaLimitata.*' --gtest_brief=1
    fi
done

echo "-- the .rpm: rpmlint, its hardening, licence and source package, then the table against its program"
# rpm and rpmbuild read the files named as patterns, which quotes and
# backslashes in a folder's name change: both packages through links in the
# work folder.
mkdir "$lavoro/pacchetti-rpm"
ln -s "$cartella/tastiera-$versione-1.x86_64.rpm" "$cartella/tastiera-$versione-1.src.rpm" "$lavoro/pacchetti-rpm/"
rpm=$lavoro/pacchetti-rpm/tastiera-$versione-1.x86_64.rpm
# rpm's database, which Debian's rpm opens in ~/.rpmdb for any query or
# build, and makes there: a folder of this check's own (for rpmlint, whose
# rpm library takes it from the home, a home of its own).
mkdir "$lavoro/rpmdb" "$lavoro/casa-rpmlint"
rpm() { command rpm --dbpath "$lavoro/rpmdb" "$@"; }
rpm -qp --requires "$rpm" | grep -q '^libc\.so\.6(GLIBC_2\.34)(64bit)$'
rpm -qpl "$rpm" | grep -q '^/usr/share/man/man1/tastiera\.1\.gz$'
rpm -qp --qf '[%{FILENAMES} %{FILELANGS}\n]' "$rpm" | grep -q '^/usr/share/man/it/man1/tastiera\.1\.gz it$'
# The licence marked as such, nothing relocatable, no Group of the recipe's,
# and the source package it names is in the release.
test "$(rpm -qpL "$rpm")" = /usr/share/doc/tastiera/copyright
test -z "$(rpm -qp --qf '%|PREFIXES?{%{PREFIXES}}|' "$rpm")"
test "$(rpm -qp --qf '%{GROUP}' "$rpm")" = Unspecified  # what rpm records for a recipe with no Group
test -f "$cartella/$(rpm -qp --qf '%{SOURCERPM}' "$rpm")"
# No error and no warning but those packaging/rpmlint.toml filters, with its reasons.
if ! HOME="$lavoro/casa-rpmlint" rpmlint -c packaging/rpmlint.toml "$rpm" > "$lavoro/rpmlint.txt" 2>&1 || grep ': [EW]: ' "$lavoro/rpmlint.txt"; then
    cat "$lavoro/rpmlint.txt"
    echo "rpmlint found more than packaging/rpmlint.toml explains" >&2
    exit 1
fi
mkdir "$lavoro/rpm"
(cd "$lavoro/rpm" && rpm2cpio "$rpm" | cpio -idm --quiet)
readelf -d "$lavoro/rpm/usr/bin/tastiera" | grep -q BIND_NOW
readelf -l "$lavoro/rpm/usr/bin/tastiera" | grep -q GNU_RELRO
nm -D "$lavoro/rpm/usr/bin/tastiera" | grep -q ' U __stack_chk_fail@'
cmake -DPROGRAMMA="$lavoro/rpm/usr/bin/tastiera" -P tests/solo-libc.cmake
TASTIERA_COMANDO=$(parolaDellaShell "$lavoro/rpm/usr/bin/tastiera") "$dialogo" --gtest_brief=1
# The source package, rebuilt in another folder as a distribution would,
# with no SOURCE_DATE_EPOCH, gives the release's .rpm byte for byte.
env -u SOURCE_DATE_EPOCH rpmbuild --rebuild --nodeps --dbpath "$lavoro/rpmdb" --define "_topdir $lavoro/rpmbuild" \
    "$lavoro/pacchetti-rpm/tastiera-$versione-1.src.rpm" > "$lavoro/rpmbuild.txt" 2>&1 || { cat "$lavoro/rpmbuild.txt"; exit 1; }
cmp "$lavoro/rpmbuild/RPMS/x86_64/tastiera-$versione-1.x86_64.rpm" "$rpm"

echo "-- the .tar.gz archives: a fully static program each, with musl's notice"
qui=$(dpkg --print-architecture)
while read -r -u 3 arch _ qemu; do
    mkdir "$lavoro/tgz-$arch"
    tar xzf "$cartella/tastiera-$versione-Linux-$arch.tar.gz" -C "$lavoro/tgz-$arch"
    radice="$lavoro/tgz-$arch/tastiera-$versione-Linux-$arch"
    cmake -DPROGRAMMA="$radice/bin/tastiera" -DMUSL=ON -P tests/statico.cmake
    LC_ALL=C readelf -h "$radice/bin/tastiera" | grep -q 'DYN (Position-Independent'  # a static PIE, every one
    for file in share/man/man1/tastiera.1 share/man/it/man1/tastiera.1 share/doc/tastiera/copyright \
        share/doc/tastiera/changelog; do
        test -f "$radice/$file"
    done
    grep -q '^musl [0-9.]* (Debian' "$radice/share/doc/tastiera/static-libraries"
    grep -q 'Rich Felker' "$radice/share/doc/tastiera/static-libraries"
    grep -q 'GCC-exception-3.1' "$radice/share/doc/tastiera/static-libraries"
    programma=$radice/bin/tastiera
    if [ "$arch" = "$qui" ] || [ "$qui:$arch" = amd64:i386 ]; then
        echo "-- the $arch archive natively: the fence in force while it reads, every table, the documents' examples"
        TASTIERA_COMANDO=$(parolaDellaShell "$programma") "$dialogo" --gtest_filter='Recinto.*' > "$lavoro/recinto.txt" ||
            { cat "$lavoro/recinto.txt"; exit 1; }
        case $arch in
        amd64 | i386) grep -q '^\[       OK \] Recinto.InVigoreMentreLegge' "$lavoro/recinto.txt" ;;  # run, not skipped
        esac
        TASTIERA_COMANDO=$(parolaDellaShell "$programma") "$dialogo" --gtest_brief=1
        TASTIERA_COMANDO=$(parolaDellaShell "$programma") build/tests/test_terminale --gtest_brief=1
        TASTIERA_COMANDO=$(parolaDellaShell "$programma") build/tests/test_documenti --gtest_brief=1
    else
        # No sysroot: a static program needs none. An address-space limit
        # leaves qemu itself no room: that check runs natively only.
        command -v "qemu-$qemu" > /dev/null || { echo "$0 needs qemu-$qemu: apt-get install qemu-user" >&2; exit 1; }
        echo "-- the $arch archive under qemu-$qemu"
        TASTIERA_COMANDO="qemu-$qemu '$programma'" "$dialogo" --gtest_filter='-MemoriaLimitata.*' --gtest_brief=1
    fi
done 3< <(awk '!/^#/ && NF' packaging/architetture)
amd64="$lavoro/tgz-amd64/tastiera-$versione-Linux-amd64/bin/tastiera"
if [ "$(id -u)" -eq 0 ]; then
    echo "-- the amd64 archive in an empty root, and in Debian 11 (glibc 2.31)"
    mkdir "$lavoro/vuota"
    cp "$amd64" "$lavoro/vuota/tastiera"
    diff <(chroot "$lavoro/vuota" /tastiera < tests/dialoghi/tipico.in) tests/dialoghi/tipico.out
    debianMinima bullseye "$lavoro/bullseye"
    cp "$amd64" "$lavoro/bullseye/usr/local/bin/tastiera"
    chroot "$lavoro/bullseye" /usr/bin/ldd --version | sed -n 1p  # sed reads it all: no SIGPIPE
    diff <(chroot "$lavoro/bullseye" /usr/local/bin/tastiera < tests/dialoghi/tipico.in) tests/dialoghi/tipico.out
    diff <(chroot "$lavoro/bullseye" /bin/sh -c 'tastiera < /dev/null') tests/dialoghi/fine_subito.out
else
    echo "-- not root: the amd64 archive is not run in an empty root or in Debian 11"
fi

echo "-- the .zip: the manual as text, the licence and the runtime's notices, every line ending in CR LF"
(cd "$lavoro" && cmake -E tar xf "$cartella/tastiera-$versione-win64.zip")
zip="$lavoro/tastiera-$versione-win64"
test -f "$zip/tastiera.exe"
grep -q '^NAME' "$zip/tastiera.txt"
grep -q 'MIT License' "$zip/LICENSE.txt"
grep -q 'Zope Public License 2.1' "$zip/RUNTIME.txt"
grep -q 'GCC Runtime Library Exception' "$zip/RUNTIME.txt"
for testo in "$zip"/*.txt; do
    if LC_ALL=C grep -q $'[^\r]$\|^$' "$testo"; then
        echo "a line of $testo does not end in CR LF" >&2
        exit 1
    fi
done
# The manual there is the page's Windows text, in ASCII: cmd examples, no shell.
if LC_ALL=C grep -q $'[^\t\r -~]' "$zip/tastiera.txt" || grep -q '^ *\$ ' "$zip/tastiera.txt" \
    || ! grep -q 'C:\\>tastiera < cliente.txt' "$zip/tastiera.txt"; then
    echo "tastiera.txt is not the manual's Windows text in plain ASCII" >&2
    exit 1
fi
# The Italian one: UTF-8 with a byte order mark, for Notepad; cmd examples.
if ! head -c 3 "$zip/tastiera-it.txt" | cmp -s - <(printf '\357\273\277') || ! iconv -f UTF-8 -t UTF-8 "$zip/tastiera-it.txt" > /dev/null \
    || ! grep -q '^DESCRIZIONE' "$zip/tastiera-it.txt" || ! grep -q 'società' "$zip/tastiera-it.txt" \
    || grep -q '^ *\$ ' "$zip/tastiera-it.txt" || ! grep -q 'C:\\>tastiera < cliente.txt' "$zip/tastiera-it.txt"; then
    echo "tastiera-it.txt is not the Italian page's Windows text in UTF-8 with a byte order mark" >&2
    exit 1
fi
# A text, not pages: no running header or footer, no word hyphenated at a line end.
for testo in "$zip/tastiera.txt" "$zip/tastiera-it.txt"; do
    if grep -q 'TASTIERA(1)' "$testo" || grep -q $'[a-z]-\r$' "$testo"; then
        echo "$testo keeps the page's header, footer or hyphenation" >&2
        exit 1
    fi
done

echo "-- the .msi: the .zip's files, a 64-bit package of this version, per machine"
msi=$cartella/tastiera-$versione-win64.msi
msiextract -C "$lavoro/msi" "$msi" > /dev/null
diff -r "$zip" "$lavoro/msi/tastiera"
msiinfo export "$msi" Property | tr -d '\r' > "$lavoro/msi-property.txt"  # CR LF line ends
grep -qx "ProductVersion	$versione" "$lavoro/msi-property.txt"
grep -qx "ALLUSERS	1" "$lavoro/msi-property.txt"
msiinfo suminfo "$msi" | grep -qx "Template: x64;1033"

echo "-- the source tarball: the README's first command in an unpacked copy, and its one compiler command"
tar xzf "$cartella/tastiera-$versione.tar.gz" -C "$lavoro"
(
    cd "$lavoro/tastiera-$versione"
    test ! -e .git
    { cmake --preset default && cmake --build --preset default; } > "$lavoro/sorgente.txt" ||
        { cat "$lavoro/sorgente.txt"; exit 1; }
    ./build/tastiera < /dev/null
    test ! -e build/tests  # the first command builds the program alone
    TASTIERA_COMANDO=$(parolaDellaShell "$PWD/build/tastiera") "$dialogo" --gtest_brief=1
    # For an older CMake or none.
    eval "$(sed -n 's/^    \(g++ .* -o tastiera .*\)$/\1/p' README.md)"
    cmake -DPROGRAMMA="$PWD/tastiera" -P tests/solo-libc.cmake  # as the README says
    TASTIERA_COMANDO=$(parolaDellaShell "$PWD/tastiera") "$dialogo" --gtest_brief=1
)
echo "$0: $cartella checked"
