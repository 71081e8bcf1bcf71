#!/bin/sh
# Makes ready what cmake/musl.cmake needs for each Debian architecture named
# (each of packaging/architetture when none is): Debian's GNU compiler for
# it and musl's headers and static library, musl-dev:ARCH, installed the
# Debian way (dpkg --add-architecture ARCH, apt-get install). A Debian release with no
# port for an architecture (Debian 12 and riscv64) has no musl-dev for it:
# then the release's own musl source package, fetched with apt-get source and
# checked by apt as any package is, is cross-built for it by its own rules
# and unpacked into build-musl/ARCH, where the toolchain file looks (dpkg will
# not install it beside the others, whose gzipped changelogs differ in their
# time stamps). What it builds is kept outside the clone, in
# ${XDG_CACHE_HOME:-~/.cache}/tastiera/musl/, by the versions it is built from
# (musl's source and the cross compiler), so that every clone on the machine
# after the first takes it from there. Run as root.
# Usage: packaging/musl.sh [ARCH...]
set -eu
cd "$(dirname "$0")/.."
# shellcheck disable=SC2046 # one word per architecture
[ $# -gt 0 ] || set -- $(awk '!/^#/ && NF { print $1 }' packaging/architetture)

installa() {
    da_installare=""
    for pacchetto in "$@"; do
        dpkg -s "$pacchetto" > /dev/null 2>&1 || da_installare="$da_installare $pacchetto"
    done
    if [ -n "$da_installare" ]; then
        # shellcheck disable=SC2086 # one word per package
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends $da_installare
    fi
}

command -v dpkg-architecture > /dev/null || { packaging/apt-aggiorna.sh && installa dpkg-dev; }
compilatori=""
for arch in "$@"; do
    if [ "$arch" = amd64 ]; then
        compilatori="$compilatori g++"
    else
        compilatori="$compilatori g++-$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE | tr _ -)"
    fi
    if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        dpkg --add-architecture "$arch"
    fi
done
# Waits for another apt that holds the lock rather than failing.
packaging/apt-aggiorna.sh
# shellcheck disable=SC2086 # one word per package
installa $compilatori

for arch in "$@"; do
    if LC_ALL=C apt-cache policy "musl-dev:$arch" | grep -q 'Candidate: [0-9]'; then  # apt's words, in English
        installa "musl-dev:$arch"
        continue
    fi
    ls build-musl/"$arch"/usr/lib/*/libc.a > /dev/null 2>&1 && continue
    installa debhelper
    # apt's own folders for the source, and musl's build, outside the clone,
    # whose path may hold blanks that musl's build does not take.
    apt=$(mktemp -d)
    trap 'rm -rf "$apt"' EXIT
    mkdir -p build-musl
    mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/sorgente"
    . /etc/os-release
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(packaging/archivio-debian.sh) $VERSION_CODENAME main" \
        > "$apt/sources.list"
    aptSorgenti() {
        comando=$1
        shift
        "$comando" -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
            -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt" -o APT::Sandbox::User=root "$@"
    }
    aptSorgenti apt-get update
    sorgente=$(aptSorgenti apt-cache showsrc musl | sed -n 's/^Version: //p' | sort -V | tail -n 1)
    compilatore=$("$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2> /dev/null)-gcc" -dumpfullversion)
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/tastiera/musl/$arch-musl-$sorgente-gcc-$compilatore
    if [ -f "$cache/musl-dev.deb" ]; then
        rm -rf "build-musl/$arch"
        dpkg-deb -x "$cache/musl-dev.deb" "build-musl/$arch"
        echo "packaging/musl.sh: no musl-dev:$arch in this release: build-musl/$arch taken from $cache"
        rm -rf "$apt"
        continue
    fi
    echo "packaging/musl.sh: no musl-dev:$arch in this release: built from its source into build-musl/$arch"
    if ! (cd "$apt/sorgente" && aptSorgenti apt-get source musl &&
        cd musl-*/ && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -a"$arch" -B -d -uc -us) \
        > "$apt/costruzione.txt" 2>&1; then
        cat "$apt/costruzione.txt"
        exit 1
    fi
    rm -rf "build-musl/$arch"
    dpkg-deb -x "$apt"/sorgente/musl-dev_*_"$arch".deb "build-musl/$arch"
    mkdir -p "$cache"
    cp "$apt"/sorgente/musl-dev_*_"$arch".deb "$cache/musl-dev.deb.nuovo"
    mv "$cache/musl-dev.deb.nuovo" "$cache/musl-dev.deb"  # whole, or not there, for a run at the same time
    rm -rf "$apt"
done
