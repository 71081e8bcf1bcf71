#!/bin/sh
# A release into rilascio/: the .deb, the .tar.gz and the .rpm of the program
# the .deb ships, the Windows .zip, the source tarball of exactly the
# committed sources, and SHA256SUMS of them all.
# Needs what the debian, rpm and mingw presets need, and git.
set -eu
cd "$(dirname "$0")/.."
if [ -n "$(git status --porcelain)" ]; then
    echo "packaging/rilascio.sh: commit first; a release is made of committed sources only" >&2
    exit 1
fi
versione=$(sed -n 's/^project(tastiera VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
rm -rf rilascio
mkdir rilascio
cmake --workflow --preset debian
cpack --preset tgz
cpack --preset rpm
cmake --workflow --preset mingw
git archive --format=tar.gz --prefix="tastiera-$versione/" -o "rilascio/tastiera-$versione.tar.gz" HEAD
cp build-debian/tastiera_"$versione"_*.deb build-debian/tastiera-"$versione"-Linux-*.tar.gz \
    build-debian/tastiera-"$versione"-1.*.rpm build-mingw/tastiera-"$versione"-win64.zip rilascio/
(cd rilascio && sha256sum tastiera* > SHA256SUMS)
echo "rilascio/:"
cat rilascio/SHA256SUMS
