#!/bin/sh
# Whole-process figures, each measured against its yardstick in the same run:
# reading 1 GiB of spaces next to cat reading the same file (best of 5,
# elapsed milliseconds and peak memory), and whole scripted dialogues next to
# starting /bin/true the same way (best of 5 rounds of 500 runs each), for
# three builds side by side: the .tar.gz's program, static against musl; the
# default build, static against glibc; and the packages' program, linked
# against the shared glibc. Beside them the smallest fenced process, built
# as the archive's program is (recinto_minimo, made here in the archive's
# build), which sets the same filter and exits. It prints figures and holds
# no gate: a busy machine moves these ratios by more than any gate's margin.
# Usage: bench/processo.sh [archive tastiera] [static tastiera] [packaged tastiera]
#   defaults: build-musl-amd64/tastiera (cmake --workflow --preset tgz),
#   build/tastiera (preset default) and build-debian/tastiera
#   (cmake --preset debian && cmake --build --preset debian)
# Needs GNU time as /usr/bin/time (Debian: time) and 1 GiB free in $TMPDIR
# for the file of spaces, which it removes when it ends.
set -eu
cd "$(dirname "$0")/.."
archivio=${1:-build-musl-amd64/tastiera}
statico=${2:-build/tastiera}
pacchetti=${3:-build-debian/tastiera}
dialogo=tests/dialoghi/tipico.in
giri=500
cmake --build "$(dirname "$archivio")" --target recinto_minimo > /dev/null
minimo=$(dirname "$archivio")/recinto_minimo

if [ ! -x /usr/bin/time ]; then
    echo "bench/processo.sh needs GNU time as /usr/bin/time (Debian: apt-get install time)" >&2
    exit 1
fi
spazi=$(mktemp "${TMPDIR:-/tmp}/tastiera-spazi.XXXXXX")
trap 'rm -f "$spazi"' EXIT
head -c 1073741824 /dev/zero | tr '\0' ' ' > "$spazi"

adesso() { date +%s%N; }

# "milliseconds peak-KiB" of the fastest of 5 runs of "$@" < $spazi.
migliore() {
    for _ in 1 2 3 4 5; do
        inizio=$(adesso)
        picco=$(/usr/bin/time -f '%M' "$@" < "$spazi" 2>&1 > /dev/null | tail -n 1)
        echo "$((($(adesso) - inizio) / 1000000)) $picco"
    done | sort -n | head -n 1
}

# Milliseconds for $giri runs of "$1" < $dialogo, one after the other.
ripetuto() {
    inizio=$(adesso)
    i=0
    while [ "$i" -lt "$giri" ]; do
        "$1" < "$dialogo" > /dev/null
        i=$((i + 1))
    done
    echo $((($(adesso) - inizio) / 1000000))
}

# The best of 5 rounds of ripetuto for each command given, the commands taking
# turns so that a busy moment of the machine does not fall on one of them only.
a_turno() {
    for _ in 1 2 3 4 5; do
        for comando in "$@"; do
            printf '%s ' "$(ripetuto "$comando")"
        done
        echo
    done | awk '{ for (i = 1; i <= NF; i++) if (NR == 1 || $i < m[i]) m[i] = $i }
                END { for (i = 1; i <= NF; i++) printf "%s ", m[i] }'
}

rapporto() { echo "$1 $2" | awk '{ printf "%.2f", $1 / $2 }'; }

set -- $(migliore cat) $(migliore "$archivio") $(migliore "$statico") $(migliore "$pacchetti")
echo "1 GiB of spaces, best of 5: cat $1 ms, $2 KiB peak; archive tastiera $3 ms, $4 KiB peak;"
echo "  static tastiera $5 ms, $6 KiB peak; packaged tastiera $7 ms, $8 KiB peak"
echo "  archive / cat: $(rapporto "$3" "$1")   static / cat: $(rapporto "$5" "$1")   packaged / cat: $(rapporto "$7" "$1")"

set -- $(a_turno /bin/true "$minimo" "$archivio" "$statico" "$pacchetti")
echo "$giri scripted dialogues, best of 5: /bin/true $1 ms, smallest fenced process $2 ms, archive tastiera $3 ms,"
echo "  static tastiera $4 ms, packaged tastiera $5 ms"
echo "  archive / smallest fenced: $(rapporto "$3" "$2")   archive / true: $(rapporto "$3" "$1")"
echo "  static / true: $(rapporto "$4" "$1")   packaged / true: $(rapporto "$5" "$1")"
