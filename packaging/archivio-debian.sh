#!/bin/sh
# Prints the address of the Debian archive as this machine's apt is set up
# to use it: the first deb entry that serves this release's own suite with
# its main component. Scripts that need the archive itself (a deb-src entry,
# debootstrap) take it from here, so they follow whatever mirror the machine
# uses and name none of their own.
set -eu
. /etc/os-release
uri=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    awk -v suite="$VERSION_CODENAME" '$2 == suite && $3 == "main" { print $1; exit }')
if [ -z "$uri" ]; then
    echo "packaging/archivio-debian.sh: apt has no deb entry for $VERSION_CODENAME main (run apt-get update?)" >&2
    exit 1
fi
echo "$uri"
