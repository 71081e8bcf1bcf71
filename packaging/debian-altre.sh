#!/bin/sh
# The .deb of each architecture of packaging/architetture-debian but amd64,
# built by packaging/debian-chroot.sh of the source tarball given into this
# tree's build-debian-ARCH/, where packaging/rilascio.sh takes them: all at
# once, since most of the making of a Debian root under qemu-user is dpkg,
# which keeps one CPU busy. Each one's output is printed when all have
# ended; any failure fails. Run as root.
# Usage: packaging/debian-altre.sh tastiera-VERSION.tar.gz
set -eu
sorgente=$(realpath "$1")
cd "$(dirname "$0")/.."
registri=$(mktemp -d)
trap 'rm -rf "$registri"' EXIT
processi=""
for arch in $(awk '!/^#/ && NF && $1 != "amd64" { print $1 }' packaging/architetture-debian); do
    packaging/debian-chroot.sh "$arch" "$sorgente" "build-debian-$arch" > "$registri/$arch" 2>&1 &
    processi="$processi $arch:$!"
done
esito=0
for processo in $processi; do
    wait "${processo#*:}" || esito=1
    cat "$registri/${processo%%:*}"
done
exit "$esito"
