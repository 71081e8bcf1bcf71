#!/bin/sh
# Whole-process figures: tastiera reading 1 GiB of spaces next to cat reading
# the same file (best of 5, elapsed time and peak memory from /usr/bin/time),
# and a whole scripted dialogue next to starting /bin/true the same way.
# Usage: bench/processo.sh [path to tastiera]   (default: build/tastiera)
set -eu
cd "$(dirname "$0")/.."
tastiera=${1:-build/tastiera}
spazi=${TMPDIR:-/tmp}/tastiera-1GiB-spazi
dialogo=tests/dialoghi/tipico.in
giri=2000

[ -s "$spazi" ] || head -c 1073741824 /dev/zero | tr '\0' ' ' > "$spazi"

# Best elapsed time and the peak memory of that run, of 5 runs of "$@" < $spazi.
migliore() {
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f '%e %M' "$@" < "$spazi" 2>&1 > /dev/null | tail -n 1
    done | sort -n | head -n 1
}

# Milliseconds for $giri runs of "$@" < $dialogo, one after the other.
ripetuto() {
    inizio=$(date +%s%N)
    i=0
    while [ "$i" -lt "$giri" ]; do
        "$@" < "$dialogo" > /dev/null
        i=$((i + 1))
    done
    echo $((($(date +%s%N) - inizio) / 1000000))
}

set -- $(migliore cat) $(migliore "$tastiera")
echo "1 GiB of spaces: cat $1 s, $2 KiB peak; tastiera $3 s, $4 KiB peak"
echo "  tastiera / cat: $(echo "$3 $1" | awk '{ printf "%.2f", $1 / $2 }')"

vero=$(ripetuto /bin/true)
dialoghi=$(ripetuto "$tastiera")
echo "$giri scripted dialogues: /bin/true $vero ms, tastiera $dialoghi ms"
echo "  tastiera / true: $(echo "$dialoghi $vero" | awk '{ printf "%.2f", $1 / $2 }')"
