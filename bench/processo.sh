#!/bin/sh
# Whole-process figures: tastiera reading 1 GiB of spaces next to cat reading
# the same file (best of 5, elapsed time and peak memory from /usr/bin/time),
# and a whole scripted dialogue next to starting /bin/true the same way
# (best of 5 rounds of 500 runs each).
# Usage: bench/processo.sh [path to tastiera]   (default: build/tastiera)
set -eu
cd "$(dirname "$0")/.."
tastiera=${1:-build/tastiera}
spazi=${TMPDIR:-/tmp}/tastiera-1GiB-spazi
dialogo=tests/dialoghi/tipico.in
giri=500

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

# The best of 5 rounds of ripetuto for each command, the two taking turns so
# that a busy moment of the machine does not fall on one of them only.
a_turno() {
    migliore_vero=
    migliore_dialogo=
    for _ in 1 2 3 4 5; do
        t=$(ripetuto /bin/true)
        d=$(ripetuto "$tastiera")
        [ -n "$migliore_vero" ] && [ "$migliore_vero" -le "$t" ] || migliore_vero=$t
        [ -n "$migliore_dialogo" ] && [ "$migliore_dialogo" -le "$d" ] || migliore_dialogo=$d
    done
    echo "$migliore_vero $migliore_dialogo"
}

set -- $(migliore cat) $(migliore "$tastiera")
echo "1 GiB of spaces: cat $1 s, $2 KiB peak; tastiera $3 s, $4 KiB peak"
echo "  tastiera / cat: $(echo "$3 $1" | awk '{ printf "%.2f", $1 / $2 }')"

set -- $(a_turno)
echo "$giri scripted dialogues, best of 5: /bin/true $1 ms, tastiera $2 ms"
echo "  tastiera / true: $(echo "$2 $1" | awk '{ printf "%.2f", $1 / $2 }')"
