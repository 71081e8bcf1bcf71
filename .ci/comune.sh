# shellcheck shell=bash
# Sourced by each stage of CI (.ci/run lists them): strict mode, the
# repository's root as the working folder, a work folder with its cleanup
# (packaging/lavoro.sh), and the helpers the stages share.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=packaging/lavoro.sh
source packaging/lavoro.sh

# The project's version, as the release names its files.
# shellcheck disable=SC2034 # for the stages that source this
versione=$(sed -n 's/^project(tastiera VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)

# Installs the Debian packages named that are not installed yet, waiting
# for another apt that holds the lock (an upgrade, or another run) first.
richiedi() {
    local pacchetto mancanti=()
    for pacchetto in "$@"; do
        dpkg -s "$pacchetto" > /dev/null 2>&1 || mancanti+=("$pacchetto")
    done
    if [ ${#mancanti[@]} -gt 0 ]; then
        packaging/apt-aggiorna.sh
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${mancanti[@]}" \
            > "$lavoro/apt.txt" || { cat "$lavoro/apt.txt"; return 1; }
    fi
}

# The default build with its tests (the prove preset), made or brought up to date: the test
# programs that the stages run against other builds of the program.
costruisciTest() {
    cmake --preset prove > "$lavoro/configura.txt" || { cat "$lavoro/configura.txt"; return 1; }
    cmake --build --preset prove > "$lavoro/costruisci.txt" || { cat "$lavoro/costruisci.txt"; return 1; }
}

# The README's two set-up commands, one a line: the indented lines that
# start with cmake.
comandiReadme() {
    sed -n 's/^    \(cmake --\(preset\|workflow\) .*\)$/\1/p' README.md
}

# For each of those commands, a line with the packages of every "apt-get
# install ..." written before it in its own section, after the command
# before it: a new sentence or another package line there adds to what is
# installed, and packages named elsewhere, for other ends, do not count.
pacchettiReadme() {
    awk 'function raccogli() {
             while (match(testo, /apt-get install [a-z0-9+. -]*`/)) {
                 nomi = nomi " " substr(testo, RSTART + 16, RLENGTH - 17); testo = substr(testo, RSTART + RLENGTH) }
         }
         /^## / { nomi = ""; testo = ""; next }
         /^    cmake --(preset|workflow) / { raccogli(); sub(/^ /, "", nomi); print nomi; nomi = ""; testo = ""; next }
         /^$/ { raccogli(); testo = ""; next }
         { testo = testo " " $0 }' README.md
}
