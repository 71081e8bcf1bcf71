#!/bin/sh
# Line and branch coverage of the program's nine sources over every test:
# the copertura preset (GCC, Debug, --coverage), the test run with fresh
# counts, then gcovr's report, exception edges left out. Fails below 100% of
# lines, and on a branch not taken that tests/rami-non-presi.txt does not
# list with its reason. Needs gcovr (Debian: apt-get install gcovr).
set -eu
cd "$(dirname "$0")/.."
command -v gcovr > /dev/null || { echo "tests/copertura.sh needs gcovr: apt-get install gcovr" >&2; exit 1; }
cmake --preset copertura
cmake --build --preset copertura
find build-copertura -name '*.gcda' -delete
ctest --preset copertura
# The counts are searched for only where the targets' objects are: the
# build's other folders hold Wine prefixes, whose z: drive is the whole
# file system, and gcovr follows links.
set -- -r . build-copertura/CMakeFiles build-copertura/tests/CMakeFiles \
    --filter '(Campi|Ingresso|Console|Recinto|Tastiera)\.(cpp|h)$' --exclude-throw-branches --exclude-unreachable-branches
gcovr "$@" --fail-under-line 100
gcovr "$@" --branches
gcovr "$@" --json build-copertura/copertura.json
python3 tests/rami.py build-copertura/copertura.json tests/rami-non-presi.txt .
