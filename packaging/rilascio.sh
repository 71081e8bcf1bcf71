#!/bin/sh
# A release into rilascio/: the .deb and the .rpm, which link the system's C
# library; a .tar.gz for each Debian release architecture, its program fully
# static against musl; the Windows .zip; the source tarball of exactly the
# committed sources; and SHA256SUMS of them all.
# Needs what the debian, rpm and mingw presets need, git, and for the
# archives what packaging/musl.sh installs.
set -eu
cd "$(dirname "$0")/.."
if [ -n "$(git status --porcelain)" ]; then
    echo "packaging/rilascio.sh: commit first; a release is made of committed sources only" >&2
    exit 1
fi
versione=$(sed -n 's/^project(tastiera VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
architetture="amd64 arm64 armel armhf i386 mips64el mipsel ppc64el riscv64 s390x"
rm -rf rilascio
mkdir rilascio
cmake --workflow --preset debian
cpack --preset rpm
for arch in $architetture; do
    cmake --preset musl -B "build-musl-$arch" -DTASTIERA_ARCH="$arch"
    cmake --build "build-musl-$arch"
    (cd "build-musl-$arch" && cpack -G TGZ)
    cp "build-musl-$arch/tastiera-$versione-Linux-$arch.tar.gz" rilascio/
done
cmake --workflow --preset mingw
git archive --format=tar.gz --prefix="tastiera-$versione/" -o "rilascio/tastiera-$versione.tar.gz" HEAD
cp build-debian/tastiera_"$versione"_*.deb build-debian/tastiera-"$versione"-1.*.rpm \
    build-mingw/tastiera-"$versione"-win64.zip rilascio/
(cd rilascio && sha256sum tastiera* > SHA256SUMS)
echo "rilascio/:"
cat rilascio/SHA256SUMS
