#!/bin/bash
# The Debian source package of a source tarball built natively for another
# architecture, as that architecture's Debian builds it: in a minimal
# Debian 12 of ARCH run under qemu-user through binfmt_misc (Debian's
# qemu-user-static), the tarball as tastiera_VERSION.orig.tar.gz, debian/
# from inside it, dpkg-buildpackage -us -uc without the tests, every time in
# the package debian/changelog's newest entry's. The .deb and the .dsc
# built there go into FOLDER (the .dsc is the one packaging/debian.sh makes
# of the same tarball on any architecture; the -dbgsym package stays out).
# With --prove the build runs its tests, and then debian/tests/dialoghi
# against the .deb installed: its dialogues must pass, and its fence check
# skip (under qemu-user the process is qemu's, which sets no filter: .ci/vm
# proves the fence on the architecture's own kernel).
# The root with the build's dependencies installed is kept in
# ${XDG_CACHE_HOME:-~/.cache}/tastiera/debian/, by architecture and
# debian/control, for a day: the builds of one release, or of one CI run,
# start from the same packages. Run as root; needs debootstrap and
# qemu-user-static.
# Usage: packaging/debian-chroot.sh [--prove] ARCH tastiera-VERSION.tar.gz FOLDER
set -euo pipefail
prove=0
[ "${1:-}" != --prove ] || { prove=1; shift; }
[ $# -eq 3 ] || { echo "usage: $0 [--prove] ARCH tastiera-VERSION.tar.gz FOLDER" >&2; exit 2; }
arch=$1
sorgente=$(realpath "$2")
mkdir -p "$3"
cartella=$(realpath "$3")
cd "$(dirname "$0")/.."
# shellcheck source=packaging/lavoro.sh
source packaging/lavoro.sh
[ "$(id -u)" -eq 0 ] || { echo "$0 needs root, for debootstrap and chroot" >&2; exit 1; }
for strumento in debootstrap:debootstrap update-binfmts:binfmt-support; do
    command -v "${strumento%%:*}" > /dev/null ||
        { echo "$0 needs ${strumento%%:*}: apt-get install ${strumento#*:}" >&2; exit 1; }
done
versione=$(basename "$sorgente" .tar.gz)
versione=${versione#tastiera-}
# qemu-user-static's handlers, which the kernel opens as they are
# registered (flag F), so that they run inside a root without qemu.
# Another run beside this one may mount it first.
[ -e /proc/sys/fs/binfmt_misc/status ] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2> /dev/null ||
    [ -e /proc/sys/fs/binfmt_misc/status ]
update-binfmts --enable > /dev/null 2>&1 || true

radice=$lavoro/radice
nelChroot() {
    chroot "$radice" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        DEBIAN_FRONTEND=noninteractive /bin/sh -c "$1" < /dev/null
}
monta() {
    mount -t proc proc "$radice/proc"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$radice/dev/pts"
}
smonta() { umount "$radice/dev/pts" "$radice/proc"; }

mkdir "$lavoro/albero"
tar -xzf "$sorgente" -C "$lavoro/albero" --strip-components=1
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tastiera/debian
impronta=$(sha256sum < "$lavoro/albero/debian/control" | cut -c1-16)
salvata=$cache/bookworm-$arch-$impronta.tar
if [ -n "$(find "$salvata" -mmin -1440 2> /dev/null)" ]; then
    echo "-- $arch: the Debian 12 root of $salvata"
    mkdir "$radice"
    tar -xf "$salvata" -C "$radice" --numeric-owner
    monta
else
    echo "-- $arch: a minimal Debian 12, and the build's dependencies, tests' included"
    debianMinima bookworm "$radice" --arch="$arch"
    monta
    cp -a "$lavoro/albero/debian" "$radice/root/debian-control"
    nelChroot "apt-get update > /dev/null && apt-get install -y -q --no-install-recommends dpkg-dev > /dev/null &&
        cd /root && mkdir dipendenze && mv debian-control dipendenze/debian &&
        cd dipendenze && apt-get build-dep -y -q ./ > /dev/null && cd / && rm -rf /root/dipendenze &&
        apt-get clean && rm -rf /var/lib/apt/lists/*" > "$lavoro/dipendenze.txt" 2>&1 ||
        { cat "$lavoro/dipendenze.txt"; exit 1; }
    smonta
    mkdir -p "$cache"
    tar -cf "$salvata.$$" -C "$radice" --numeric-owner .
    mv "$salvata.$$" "$salvata"  # whole, or not there, for a run at the same time
    monta
fi

echo "-- $arch: dpkg-buildpackage -us -uc$([ "$prove" -eq 1 ] && echo ", with its tests" || echo ", nocheck")"
mkdir "$radice/root/debian"
cp "$sorgente" "$radice/root/debian/tastiera_$versione.orig.tar.gz"
mv "$lavoro/albero" "$radice/root/debian/tastiera-$versione"
lavori=$(nproc)
opzioni="parallel=$lavori"
[ "$prove" -eq 1 ] || opzioni="nocheck $opzioni"
profili=""
[ "$prove" -eq 1 ] || profili=-Pnocheck
nelChroot "cd /root/debian/tastiera-$versione &&
    DEB_BUILD_OPTIONS='$opzioni' CMAKE_BUILD_PARALLEL_LEVEL=$lavori CTEST_PARALLEL_LEVEL=$lavori \
    dpkg-buildpackage -us -uc $profili" > "$lavoro/costruzione.txt" 2>&1 ||
    { cat "$lavoro/costruzione.txt"; exit 1; }
[ "$prove" -eq 0 ] || grep -E 'tests passed|\(Skipped\)' "$lavoro/costruzione.txt"
cp "$radice/root/debian/tastiera_$versione-1_$arch.deb" "$radice"/root/debian/tastiera_"$versione"-1.dsc "$cartella/"
echo "$cartella/tastiera_$versione-1_$arch.deb"

if [ "$prove" -eq 1 ]; then
    echo "-- $arch: the .deb installed, and autopkgtest's test against it"
    esito=0
    nelChroot "dpkg -i /root/debian/tastiera_$versione-1_$arch.deb > /dev/null &&
        mkdir -p /root/autopkgtest && cd /root/debian/tastiera-$versione &&
        AUTOPKGTEST_TMP=/root/autopkgtest sh debian/tests/dialoghi" > "$lavoro/autopkgtest.txt" 2>&1 || esito=$?
    cat "$lavoro/autopkgtest.txt"
    # 77: the fence check skipped, as debian/tests/control allows, for the reason it gives.
    if [ "$esito" -ne 77 ] || ! grep -q '^SKIP: the program runs as .*, an emulator' "$lavoro/autopkgtest.txt"; then
        echo "debian/tests/dialoghi on $arch: status $esito, not 77 with its fence check skipped" >&2
        exit 1
    fi
fi
