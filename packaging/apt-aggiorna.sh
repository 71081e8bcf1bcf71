#!/bin/sh
# apt-get update that waits, up to ten minutes, for another apt holding the
# lock of its lists (an upgrade, or another run on the machine), which
# apt's own DPkg::Lock::Timeout does not cover there; any other failure
# ends it at once, with apt's words. Options are apt-get's.
# Usage: packaging/apt-aggiorna.sh [APT-OPTION...]
set -eu
registro=$(mktemp)
trap 'rm -f "$registro"' EXIT
attese=0
until LC_ALL=C apt-get -o DPkg::Lock::Timeout=600 "$@" update > "$registro" 2>&1; do
    if ! grep -q 'Could not get lock' "$registro" || [ "$attese" -ge 60 ]; then
        cat "$registro" >&2
        exit 1
    fi
    attese=$((attese + 1))
    sleep 10
done
