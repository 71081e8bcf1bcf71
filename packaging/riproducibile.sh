#!/bin/sh
# Makes the release of the checked-out commit twice, as two strangers would,
# and compares the two file by file: each in a fresh clone, the second at
# another depth of folders, at least a minute later, under umask 002, another
# time zone and locale, on two CPUs and, when this runs as root, as the user
# nobody. Any difference fails, shown by diffoscope (Debian:
# diffoscope-minimal). A RELEASE folder of this commit already made (CI's
# rilascio/) can stand as the first: then only the second is made. Needs
# what packaging/rilascio.sh needs, and root for packaging/musl.sh once per
# clone.
# Usage: packaging/riproducibile.sh [FOLDER [RELEASE]]   (FOLDER by default a
#   new temporary one; one given must be one that the user nobody can reach)
set -eu
cd "$(dirname "$0")/.."
command -v diffoscope > /dev/null || {
    echo "packaging/riproducibile.sh needs diffoscope: apt-get install diffoscope-minimal" >&2
    exit 1
}
commit=$(git rev-parse HEAD)
if [ $# -gt 0 ]; then
    cartella=$1
else
    cartella=$(mktemp -d)
    chmod 755 "$cartella"  # the second release's user must reach it
fi
uno=$cartella/uno
due=$cartella/a/b/c/due
primo=$uno/rilascio
# The clones to make, as the positional parameters from here on: both, or the second alone.
rilascio=${2:-}
set -- "$uno" "$due"
if [ -n "$rilascio" ]; then
    primo=$(realpath "$rilascio")
    set -- "$due"
    # The release of this very commit: its source tarball is what git makes of it.
    versione=$(sed -n 's/^project(tastiera VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
    if ! git -c tar.umask=0022 archive --format=tar.gz --prefix="tastiera-$versione/" "$commit" |
        cmp -s - "$primo/tastiera-$versione.tar.gz"; then
        echo "packaging/riproducibile.sh: $rilascio is not the release of $commit" >&2
        exit 1
    fi
fi
for copia in "$@"; do
    git clone -q --no-local . "$copia"
    git -C "$copia" checkout -q "$commit"
    "$copia/packaging/musl.sh" > "$copia.musl.txt" 2>&1 || { cat "$copia.musl.txt"; exit 1; }
done

if [ -n "$rilascio" ]; then
    inizio=$(stat -c %Y "$primo/SHA256SUMS")
else
    inizio=$(date +%s)
    "$uno/packaging/rilascio.sh" > "$uno.rilascio.txt" 2>&1 || { cat "$uno.rilascio.txt"; exit 1; }
fi
sleep $((60 - ($(date +%s) - inizio) > 0 ? 60 - ($(date +%s) - inizio) : 0))
# The command that runs the second release, as the user nobody where this runs as root.
set -- "$due/packaging/rilascio.sh"
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$due"
    set -- setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$due" "$@"
fi
(umask 002 && TZ=Asia/Tokyo LC_ALL=C.UTF-8 taskset -c 0,1 "$@") \
    > "$due.rilascio.txt" 2>&1 || { cat "$due.rilascio.txt"; exit 1; }

echo "first release, $primo:"
cat "$primo/SHA256SUMS"
echo "second release, $due:"
cat "$due/rilascio/SHA256SUMS"
if ! cmp -s "$primo/SHA256SUMS" "$due/rilascio/SHA256SUMS"; then
    for file in "$primo"/tastiera*; do
        nome=$(basename "$file")
        cmp -s "$file" "$due/rilascio/$nome" || diffoscope --text - "$file" "$due/rilascio/$nome" || true
    done
    echo "packaging/riproducibile.sh: the two releases differ" >&2
    exit 1
fi
echo "packaging/riproducibile.sh: the two releases are identical"
