#!/bin/sh
# A release into rilascio/: the .deb for each architecture of
# packaging/architetture-debian and the .rpm, which link the system's C
# library, and the source packages they are built from; a .tar.gz for each
# architecture of packaging/architetture, its program fully static against
# musl; the Windows .zip and the installer made of it, the .msi; the source
# tarball; and SHA256SUMS of them all.
# In a clone the source tarball is made of exactly the committed sources;
# in an unpacked source tarball, where there is no git, the tarball it came
# from is the release's, once the tree is checked to hold its files as they
# are in it. Either way the same sources give the same bytes, wherever and
# whenever the release is made (packaging/riproducibile.sh checks).
# Needs what the mingw preset needs (the .msi: wixl, msitools and faketime),
# debian/control's Build-Depends but those for the tests, debhelper, rpm,
# fakeroot, git in a clone, and for the archives what packaging/musl.sh
# installs. The .deb files of other architectures are built in their own
# Debian 12 by packaging/debian-altre.sh, which needs root: run as another
# user, the release takes those that root has built of the same source
# package in build-debian-ARCH/ before.
# Usage: packaging/rilascio.sh                    (in a clone)
#        packaging/rilascio.sh tastiera-VERSION.tar.gz   (in it, unpacked)
set -eu
sorgente=""
[ $# -eq 0 ] || sorgente=$(realpath "$1")
cd "$(dirname "$0")/.."
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Before anything is built, the tools whose absence would stop the release
# halfway: rpm's and fakeroot, and those of the presets that CMake would
# report only as a toolchain error followed by a false line about make.
for strumento in fakeroot:fakeroot rpmbuild:rpm x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 po4a:po4a wixl:wixl \
    msibuild:msitools faketime:faketime dh:debhelper dpkg-buildpackage:dpkg-dev; do
    command -v "${strumento%%:*}" > /dev/null ||
        { echo "packaging/rilascio.sh needs ${strumento%%:*}: apt-get install ${strumento#*:}" >&2; exit 1; }
done
versione=$(sed -n 's/^project(tastiera VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
# git archive writes the commit's time into packaging/epoca: digits there
# mean a tree unpacked from a source tarball.
epoca=$(cat packaging/epoca)
case $epoca in
*[!0-9]* | "")
    if [ -n "$sorgente" ]; then
        echo "packaging/rilascio.sh: in a clone the release makes its own source tarball: give none" >&2
        exit 1
    fi
    if [ -n "$(git status --porcelain)" ]; then
        echo "packaging/rilascio.sh: commit first; a release is made of committed sources only" >&2
        exit 1
    fi
    # One time for every file: the commit's, whenever and wherever this runs.
    epoca=$(git log -1 --format=%ct)
    ;;
*)
    if [ "$(basename "${sorgente:-nessuno}")" != "tastiera-$versione.tar.gz" ] || [ ! -f "$sorgente" ]; then
        echo "packaging/rilascio.sh: here, with no git, the release needs the source tarball this tree" \
            "was unpacked from: packaging/rilascio.sh PATH/tastiera-$versione.tar.gz" >&2
        exit 1
    fi
    tar -xzf "$sorgente" -C "$lavoro"
    (cd "$lavoro/tastiera-$versione" && find . -type f) | while IFS= read -r file; do
        if ! cmp -s "$lavoro/tastiera-$versione/$file" "$file"; then
            echo "packaging/rilascio.sh: ${file#./} is not as $sorgente has it" >&2
            exit 1
        fi
    done
    rm -rf "${lavoro:?}/tastiera-$versione"
    ;;
esac
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$epoca}
export SOURCE_DATE_EPOCH
architetture=$(awk '!/^#/ && NF { print $1 }' packaging/architetture)
# musl for every architecture, where cmake/musl.cmake looks: Debian's
# musl-dev, or what packaging/musl.sh unpacked into this clone's build-musl/.
senzaMusl=""
for arch in $architetture; do
    musl=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2> /dev/null | sed 's/-gnu\(abi64\)\{0,1\}/-musl/')
    [ -n "$musl" ] && { [ -f "/usr/lib/$musl/libc.a" ] || [ -f "build-musl/$arch/usr/lib/$musl/libc.a" ]; } ||
        senzaMusl="$senzaMusl $arch"
done
if [ -n "$senzaMusl" ]; then
    echo "packaging/rilascio.sh: no musl for$senzaMusl: run packaging/musl.sh as root in this clone first" >&2
    exit 1
fi
rm -rf rilascio
mkdir rilascio
cmake --preset debian  # configured for the .rpm's recipe, build-debian/tastiera-rpm
for arch in $architetture; do
    cmake --preset musl -B "build-musl-$arch" -DTASTIERA_ARCH="$arch"
    cmake --build "build-musl-$arch"
    (cd "build-musl-$arch" && cpack -G TGZ)
    cp "build-musl-$arch/tastiera-$versione-Linux-$arch.tar.gz" rilascio/
done
cmake --workflow --preset mingw
if [ -n "$sorgente" ]; then
    cp "$sorgente" "rilascio/tastiera-$versione.tar.gz"
else
    git -c tar.umask=0022 archive --format=tar.gz --prefix="tastiera-$versione/" -o "rilascio/tastiera-$versione.tar.gz" HEAD
fi
# The Debian source package and the .deb built of it.
packaging/debian.sh "rilascio/tastiera-$versione.tar.gz" rilascio
# The same source package built natively for each other architecture: the
# .dsc made there must be this one.
[ "$(id -u)" -ne 0 ] || packaging/debian-altre.sh "rilascio/tastiera-$versione.tar.gz"
for arch in $(awk '!/^#/ && NF && $1 != "amd64" { print $1 }' packaging/architetture-debian); do
    if ! cmp -s "build-debian-$arch/tastiera_$versione-1.dsc" "rilascio/tastiera_$versione-1.dsc" ||
        [ ! -f "build-debian-$arch/tastiera_$versione-1_$arch.deb" ]; then
        echo "packaging/rilascio.sh: no $arch .deb of this source package; as root:" \
            "packaging/debian-altre.sh PATH/tastiera-$versione.tar.gz" >&2
        exit 1
    fi
    cp "build-debian-$arch/tastiera_$versione-1_$arch.deb" rilascio/
done
# The .rpm's source package: the source tarball and the .rpm's recipe. It
# records their modes, times and owners (root, by fakeroot), and the recipe
# as rpmbuild expands it, folders included: /proc/self/cwd names this
# release's own folder by a path that is the same for every builder.
srpm=$lavoro/srpm
mkdir "$srpm"
cp "rilascio/tastiera-$versione.tar.gz" build-debian/tastiera-rpm "$srpm/"
chmod 644 "$srpm"/*
touch -d "@$SOURCE_DATE_EPOCH" "$srpm"/*
# rpm's database, which it opens for any build, a folder of this release's
# own rather than Debian rpm's ~/.rpmdb.
mkdir "$lavoro/rpmdb"
(cd "$srpm" && fakeroot rpmbuild -bs --dbpath "$lavoro/rpmdb" --define "_topdir /proc/self/cwd" --define "_sourcedir %{_topdir}" \
    --define "_srcrpmdir $OLDPWD/rilascio" tastiera-rpm)
# The .rpm, built from that source package as anyone would rebuild it, in
# any folder: the recipe takes its times from its own changelog.
env -u SOURCE_DATE_EPOCH rpmbuild --rebuild --nodeps --dbpath "$lavoro/rpmdb" --define "_topdir $srpm/rpmbuild" \
    "rilascio/tastiera-$versione-1.src.rpm"
cp "$srpm"/rpmbuild/RPMS/*/tastiera-"$versione"-1.*.rpm rilascio/
cp build-mingw/tastiera-"$versione"-win64.zip build-mingw/tastiera-"$versione"-win64.msi rilascio/
(cd rilascio && sha256sum tastiera* > SHA256SUMS)
echo "rilascio/:"
cat rilascio/SHA256SUMS
