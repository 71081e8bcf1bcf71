#!/bin/sh
# The Debian source package of a source tarball, and the .deb that
# dpkg-buildpackage builds of it, into FOLDER: the tarball as
# tastiera_VERSION.orig.tar.gz, the same bytes; debian/ from inside it as
# the .debian.tar.xz; the .dsc; the .deb. Built as anyone would rebuild the
# source package, in a folder of its own, without the tests (the test
# command runs them): every time in them is debian/changelog's newest
# entry's, whatever SOURCE_DATE_EPOCH says. Needs debian/control's
# Build-Depends but those for the tests, and debhelper.
# Usage: packaging/debian.sh tastiera-VERSION.tar.gz FOLDER
set -eu
sorgente=$(realpath "$1")
cartella=$2
versione=$(basename "$sorgente" .tar.gz)
versione=${versione#tastiera-}
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
cp "$sorgente" "$lavoro/tastiera_$versione.orig.tar.gz"
tar -xzf "$sorgente" -C "$lavoro"
(cd "$lavoro/tastiera-$versione" && env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -Pnocheck)
mkdir -p "$cartella"
cp "$lavoro/tastiera_$versione.orig.tar.gz" "$lavoro"/tastiera_"$versione"-*.debian.tar.xz \
    "$lavoro"/tastiera_"$versione"-*.dsc "$lavoro"/tastiera_"$versione"-*_*.deb "$cartella/"
