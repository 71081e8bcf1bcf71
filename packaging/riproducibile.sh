#!/bin/sh
# Makes the release of the checked-out commit twice, as two strangers would,
# and compares the two file by file: the first in a fresh clone; the second
# from the first's source tarball alone, unpacked where no git can be run,
# at another depth of folders, at least a minute later, under umask 002,
# another time zone and locale, on two CPUs and, when this runs as root, as
# the user nobody (but for the .deb files of other architectures, which
# packaging/debian-altre.sh builds as root, in that tree's folders). Any
# difference fails, shown by diffoscope (Debian: diffoscope-minimal). A
# RELEASE folder of this commit already made (CI's rilascio/) can stand as
# the first: then only the second is made. Needs what packaging/rilascio.sh
# needs, and root for packaging/musl.sh and packaging/debian-altre.sh.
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
primo=$uno/rilascio
versione=$(sed -n 's/^project(tastiera VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
if [ $# -gt 1 ]; then
    primo=$(realpath "$2")
    # The release of this very commit: its source tarball is what git makes of it.
    if ! git -c tar.umask=0022 archive --format=tar.gz --prefix="tastiera-$versione/" "$commit" |
        cmp -s - "$primo/tastiera-$versione.tar.gz"; then
        echo "packaging/riproducibile.sh: $2 is not the release of $commit" >&2
        exit 1
    fi
    inizio=$(stat -c %Y "$primo/SHA256SUMS")
else
    git clone -q --no-local . "$uno"
    git -C "$uno" checkout -q "$commit"
    "$uno/packaging/musl.sh" > "$uno.musl.txt" 2>&1 || { cat "$uno.musl.txt"; exit 1; }
    inizio=$(date +%s)
    "$uno/packaging/rilascio.sh" > "$uno.rilascio.txt" 2>&1 || { cat "$uno.rilascio.txt"; exit 1; }
fi

# The second: the first's source tarball, unpacked, and what root makes
# ready in it.
sorgente=$cartella/tastiera-$versione.tar.gz
cp "$primo/tastiera-$versione.tar.gz" "$sorgente"
chmod 644 "$sorgente"
mkdir -p "$cartella/a/b/c"
tar -xzf "$sorgente" -C "$cartella/a/b/c"
due=$cartella/a/b/c/tastiera-$versione
"$due/packaging/musl.sh" > "$due.musl.txt" 2>&1 || { cat "$due.musl.txt"; exit 1; }
"$due/packaging/debian-altre.sh" "$sorgente" > "$due.debian.txt" 2>&1 || { cat "$due.debian.txt"; exit 1; }
# A git that only fails, first in the PATH: any use of git would stop the release.
mkdir "$cartella/senza-git"
printf '#!/bin/sh\necho "git: not here" >&2\nexit 127\n' > "$cartella/senza-git/git"
chmod 755 "$cartella/senza-git" "$cartella/senza-git/git"
sleep $((60 - ($(date +%s) - inizio) > 0 ? 60 - ($(date +%s) - inizio) : 0))
# The command that runs the second release, as the user nobody where this runs as root.
set -- env -u SOURCE_DATE_EPOCH PATH="$cartella/senza-git:$PATH" "$due/packaging/rilascio.sh" "$sorgente"
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$due"
    set -- setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$due" "$@"
fi
# Two of the CPUs this may use.
cpu=$(awk '/^Cpus_allowed_list:/ {
        n = split($2, parti, ",")
        for (i = 1; i <= n && k < 2; i++) {
            m = split(parti[i], ab, "-")
            for (c = ab[1]; c <= ab[m] && k < 2; c++) lista = lista (k++ ? "," : "") c
        }
        print lista }' /proc/self/status)
(umask 002 && TZ=Asia/Tokyo LC_ALL=C.UTF-8 taskset -c "$cpu" "$@") \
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
