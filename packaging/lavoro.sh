# shellcheck shell=bash
# Sourced by the bash scripts of CI and of the release checks: a work
# folder of the script's own, $lavoro, and one cleanup that, whatever ends
# the script (its last line, a failed command, Ctrl-C, kill), takes away all
# it left there: the processes still running in a root made there, what is
# mounted there, the Wine server of a prefix there, and the folder itself
# (where a script that runs Wine points TMPDIR, so that Wine's socket
# folder is there too).
lavoro=$(mktemp -d)
pulisci() {
    local stato=$? radice pid punto
    trap - EXIT INT TERM HUP
    if [ -n "${WINEPREFIX:-}" ] && [ "${WINEPREFIX#"$lavoro"/}" != "$WINEPREFIX" ] && [ -d "$WINEPREFIX" ]; then
        timeout -k 5 30 wineserver -k 2> /dev/null || true
    fi
    for radice in /proc/[0-9]*/root; do
        case $(readlink "$radice" 2> /dev/null) in
        "$lavoro"/*)
            pid=${radice#/proc/}
            kill -KILL "${pid%/root}" 2> /dev/null || true
            ;;
        esac
    done
    # The deepest first; lazily, so that a file still open cannot keep one.
    awk -v cartella="$lavoro/" 'index($2, cartella) == 1 { print $2 }' /proc/mounts | sort -r |
        while read -r punto; do umount -l "$punto" || true; done
    rm -rf --one-file-system "$lavoro"
    exit "$stato"
}
trap pulisci EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The path or text given as one word of the shell, whatever it holds
# (spaces, quotes, $), as TASTIERA_COMANDO takes it: in single quotes, each
# single quote in it closed, escaped and opened again.
parolaDellaShell() {
    printf "'%s'" "${1//\'/\'\\\'\'}"
}

# A minimal Debian SUITE in the folder given, made with debootstrap from the
# archive this machine's apt uses; further arguments are debootstrap's
# options (--arch=ARCH: another architecture, run through binfmt_misc).
debianMinima() {
    command -v debootstrap > /dev/null || { echo "$0 needs debootstrap: apt-get install debootstrap" >&2; return 1; }
    local registro
    registro=$lavoro/debootstrap-$1-$(basename "$2").txt
    debootstrap --variant=minbase "${@:3}" "$1" "$2" "$(packaging/archivio-debian.sh)" > "$registro" \
        || { cat "$registro"; return 1; }
}
