#!/bin/sh
# The translation's check and an install in an Italian locale, where msgfmt
# and po4a speak Italian, all in a folder with an awkward name: a complete
# translation passes and installs its page, a stale one is still refused
# with its entries named. it_IT.UTF-8 where the system has it; elsewhere
# C.UTF-8 with LANGUAGE=it, in which gettext translates too; skipped (77)
# where msgfmt says nothing in Italian.
# Usage: in-italiano.sh SOURCES WORKDIR CMAKE PO4A MSGFMT
set -eu
sorgenti=$1 lavoro=$2 cmake=$3 po4a=$4 msgfmt=$5
unset LC_ALL LC_MESSAGES
if locale -a 2> /dev/null | grep -qix 'it_IT\.utf-\{0,1\}8'; then
    LANG=it_IT.UTF-8
else
    LANG=C.UTF-8
fi
LANGUAGE=it
export LANG LANGUAGE
conti=$("$msgfmt" --statistics -o /dev/null "$sorgenti/po/it.po" 2>&1)
case $conti in
    *tradott*) echo "LANG=$LANG LANGUAGE=$LANGUAGE: msgfmt says \"$conti\"" ;;
    *) echo "msgfmt speaks no Italian here (\"$conti\"): nothing to check"; exit 77 ;;
esac
# Everything in a folder whose name holds blanks, quotes, a $ and a letter
# outside ASCII, as a user's may: the tools must take each path whole.
rm -rf "$lavoro"
lavoro="$lavoro/una cartella 'di prova' \$HOME è"
mkdir -p "$lavoro"

traduzione() {
    "$cmake" -DPO4A="$po4a" -DMSGFMT="$msgfmt" -DSORGENTI="$1" -DLAVORO="$lavoro/traduzione" \
        -P "$sorgenti/packaging/traduzione.cmake" > "$lavoro/traduzione.txt" 2>&1
}
traduzione "$sorgenti" || { cat "$lavoro/traduzione.txt"; echo "a complete translation was judged behind" >&2; exit 1; }

# A paragraph the translation has not seen yet.
mkdir "$lavoro/vecchia"
cp -R "$sorgenti/tastiera.1.in" "$sorgenti/po" "$lavoro/vecchia/"
printf '.PP\nA paragraph nobody has translated.\n' >> "$lavoro/vecchia/tastiera.1.in"
if traduzione "$lavoro/vecchia"; then
    echo "a stale translation was let through" >&2
    exit 1
fi
grep -q 'po/it.po:[0-9]* (new, tastiera.1.in:[0-9]*): "A paragraph nobody has translated' "$lavoro/traduzione.txt" ||
    { cat "$lavoro/traduzione.txt"; echo "the stale entry was not named" >&2; exit 1; }

# Configured, built and installed in this locale, from a copy of the sources
# in that folder: the program and both pages.
mkdir "$lavoro/sorgenti"
find "$sorgenti" -mindepth 1 -maxdepth 1 ! -name 'build*' ! -name .git ! -name rilascio \
    -exec cp -R {} "$lavoro/sorgenti/" \;
"$cmake" -S "$lavoro/sorgenti" -B "$lavoro/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > "$lavoro/configura.txt" 2>&1 ||
    { cat "$lavoro/configura.txt"; exit 1; }
if grep -q -i 'warning' "$lavoro/configura.txt"; then
    cat "$lavoro/configura.txt"
    echo "configuring warned" >&2
    exit 1
fi
"$cmake" --build "$lavoro/build" > "$lavoro/costruisci.txt" 2>&1 || { cat "$lavoro/costruisci.txt"; exit 1; }
"$cmake" --install "$lavoro/build" --prefix "$lavoro/installato" > "$lavoro/installa.txt" 2>&1 ||
    { cat "$lavoro/installa.txt"; echo "the install failed" >&2; exit 1; }
for f in bin/tastiera share/man/man1/tastiera.1 share/man/it/man1/tastiera.1; do
    test -s "$lavoro/installato/$f" || { echo "$f was not installed" >&2; exit 1; }
done
echo "the translation judged complete, a stale one refused, and the install made, in this locale"
