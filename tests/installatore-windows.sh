#!/bin/bash
# The Windows installer under Wine, in a prefix of this test's own with one
# lasting server, stopped however the test ends. The package made again
# from the zip is the same bytes, made of a zip with one text changed it
# has another package code, and it has the tables an upgrade, the
# remembered folder and the PATH entry need; the program's version
# resource and the File table give its version. A damaged package, and
# removing the product when it is not installed, both fail and change
# nothing. Installed, it holds the zip's files, is one product, listed with
# its folder and size and no Modify, and puts its folder first on the
# system PATH, the rest of the PATH as it was; `tastiera`, run by name in a
# new cmd in another folder, goes through the end-to-end table. Reinstalled
# over itself, nothing changes; removed, it leaves the prefix as it was,
# PATH byte for byte. Installed again, and as an upgrade over the same
# files as an older version, it is the same, and the older one is then
# refused; so it is over an older version installed into a folder of the
# user's choice, which it keeps, leaving one copy there and one PATH entry;
# and so it is on a PATH that already ended in ';', which it leaves so.
# After each of those `tastiera` runs by name again.
# Usage: installatore-windows.sh ZIP MSI WORKDIR CMAKE TEST_DIALOGO
set -euo pipefail
zip=$(realpath "$1") msi=$(realpath "$2") lavoro=$3 cmake=$4 dialogo=$(realpath "$5")
sorgenti=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$lavoro"
mkdir -p "$lavoro/tmp" "$lavoro/altrove"
lavoro=$(realpath "$lavoro")
fallito() {
    echo "installatore-windows.sh: $*" >&2
    exit 1
}

versione=$(basename "$zip" .zip)
versione=${versione#tastiera-}
versione=${versione%-win64}
# With the time it records: the commit's.
SOURCE_DATE_EPOCH=$(TZ=UTC date -d "$(TZ=UTC msiinfo suminfo "$msi" | sed -n 's/^Created: //p')" +%s)
export SOURCE_DATE_EPOCH
echo "-- the package made again from $(basename "$zip"): the same bytes"
"$cmake" -DZIP="$zip" -DMSI="$lavoro/di-nuovo.msi" -P "$sorgenti/packaging/msi.cmake"
cmp "$msi" "$lavoro/di-nuovo.msi" || fallito "$(basename "$msi") is not what its zip makes again"

echo "-- made of the same zip with one text changed: another package code"
mkdir "$lavoro/cambiato"
(
    cd "$lavoro/cambiato"
    "$cmake" -E tar xf "$zip"
    printf 'One more line.\r\n' >> "tastiera-$versione-win64/LICENSE.txt"
    "$cmake" -E tar cf "tastiera-$versione-win64.zip" --format=zip "tastiera-$versione-win64"
)
"$cmake" -DZIP="$lavoro/cambiato/tastiera-$versione-win64.zip" -DMSI="$lavoro/cambiato.msi" \
    -P "$sorgenti/packaging/msi.cmake"
codicePacchetto() { msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p'; }
[[ $(codicePacchetto "$msi") =~ ^\{[0-9A-F-]{36}\}$ ]] || fallito "no package code: $(codicePacchetto "$msi")"
[ "$(codicePacchetto "$msi")" != "$(codicePacchetto "$lavoro/cambiato.msi")" ] ||
    fallito "a changed package kept the package code $(codicePacchetto "$msi")"

echo "-- its tables, and the program's version"
# msiinfo exports a table with CR LF line ends.
tabella() { msiinfo export "$msi" "$1" | tr -d '\r'; }
tabelle=$(msiinfo tables "$msi")
for nome in Environment Upgrade File Component Directory Property InstallExecuteSequence Registry AppSearch \
    RegLocator; do
    grep -qx "$nome" <<< "$tabelle" || fallito "no $nome table"
done
sequenza=$(tabella InstallExecuteSequence)
for azione in RemoveExistingProducts WriteEnvironmentStrings RemoveEnvironmentStrings InstallFiles AppSearch \
    WriteRegistryValues; do
    grep -q "^$azione	" <<< "$sequenza" || fallito "no $azione in InstallExecuteSequence"
done
# The older version's files go before this one's are installed: then no
# file of its needs a newer version to be replaced.
[ "$(sed -n 's/^RemoveExistingProducts		//p' <<< "$sequenza")" -lt \
    "$(sed -n 's/^InstallInitialize		//p' <<< "$sequenza")" ] || fallito "the older version is removed last"
grep -qx "ALLUSERS	1" <(tabella Property) || fallito "not a per-machine package"
codice=$(tabella Property | sed -n 's/^ProductCode	//p')
[[ $codice =~ ^\{[0-9A-F-]{36}\}$ ]] || fallito "no product code: $codice"
# The version resource's strings, each name followed by its value.
mkdir "$lavoro/zip"
(cd "$lavoro/zip" && "$cmake" -E tar xf "$zip")
risorsa=$(strings -el "$lavoro/zip/tastiera-$versione-win64/tastiera.exe")
for voce in "FileVersion:$versione" "ProductVersion:$versione" "OriginalFilename:tastiera.exe" \
    "CompanyName:The tastiera developers" "FileDescription:tastiera: .*" "LegalCopyright:Copyright (c) .*"; do
    grep -A 1 -x "${voce%%:*}" <<< "$risorsa" | sed -n 2p | grep -qx "${voce#*:}" ||
        fallito "tastiera.exe's version resource has no ${voce%%:*} ${voce#*:}"
done
grep -qx "tastiera.exe	Programma	tastiera.exe	[0-9]*	$versione.0	1033	.*" <(tabella File) ||
    fallito "the File table has not the program's version: $(tabella File | grep '^tastiera.exe')"

# The same files as an older version: an upgrade to test.
IFS=. read -r maggiore minore _ <<< "$versione"
if [ "$minore" -gt 0 ]; then vecchia=$maggiore.$((minore - 1)).0; else vecchia=$((maggiore - 1)).0.0; fi
"$cmake" -DZIP="$zip" -DMSI="$lavoro/vecchio.msi" -DVERSIONE="$vecchia" -P "$sorgenti/packaging/msi.cmake"

# Wine's menu builder would write into $HOME: none is started.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" WINEPREFIX=$lavoro/wine \
    TMPDIR=$lavoro/tmp
trap 'timeout -k 5 30 wineserver -k 2> /dev/null || true' EXIT
senzaCaso=""
if setarch -R true 2> /dev/null; then senzaCaso="setarch -R"; fi
# shellcheck disable=SC2086 # none, or the command and its option
timeout -k 5 90 $senzaCaso wine cmd /c exit 0 < /dev/null > /dev/null 2>&1 ||
    fallito "Wine made no prefix within 90 s"
timeout -k 5 30 wineserver -w
sh "$sorgenti/tests/prefisso-wine.sh"  # its user folders its own, not links to $HOME
timeout -k 5 30 wineserver -p < /dev/null > /dev/null 2>&1
w() { timeout -k 5 120 wine "$@" < /dev/null 2> /dev/null | tr -d '\r'; }
ambiente='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
disinstalla='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
unix() { echo "$WINEPREFIX/drive_c/$(sed 's/^C:\\//; s/\\/\//g' <<< "$1")"; }
predefinita='C:\Program Files\tastiera'
scelta='C:\Strumenti scelti\tastiera'
# Wine's reg query now and then fails for no reason the test can see
# (twice in some forty runs of this test, under load): a query only reads,
# so a failed one is asked again, and reported, with what Wine said, the
# third time.
consulta() {
    local risposta prova
    for prova in 1 2 3; do
        if risposta=$(timeout -k 5 120 wine reg query "$@" < /dev/null 2> "$lavoro/reg.txt"); then
            tr -d '\r' <<< "$risposta"
            return 0
        fi
    done
    fallito "reg query $* failed $prova times: $(cat "$lavoro/reg.txt")"
}
percorso() { consulta "$ambiente" /v PATH | sed -n 's/^ *PATH *REG_[A-Z_]* *//p'; }
prodotti() { consulta "$disinstalla" /s | grep -E '^HKEY|DisplayName|DisplayVersion' || true; }
stato() {
    percorso
    prodotti
    # A folder left where the user chose one shows at the top of C:.
    find "$WINEPREFIX/drive_c" -maxdepth 1 | sort
    find "$WINEPREFIX/drive_c/Program Files" | sort
}
msiexec() {
    local esito=0
    timeout -k 5 120 wine msiexec "$@" /qn < /dev/null > /dev/null 2>&1 || esito=$?
    echo $esito
}
stato > "$lavoro/prima.txt"
inizio=$(percorso)

echo "-- a damaged package and a removal of what is not installed: refused, nothing changed"
head -c "$(($(stat -c %s "$msi") / 2))" "$msi" > "$lavoro/rotto.msi"
[ "$(msiexec /i "$lavoro/rotto.msi")" -ne 0 ] || fallito "a truncated package installed"
[ "$(msiexec /x "$codice")" -ne 0 ] || fallito "removing a product that is not installed succeeded"
stato | diff "$lavoro/prima.txt" - || fallito "the prefix changed"

# Installed into the folder $1, the PATH having been $2 before: this
# version alone, its files there, and that folder first on the PATH,
# before the rest as it was.
installato() {
    [ "$(prodotti | grep -c '^HKEY')" -eq 1 ] || fallito "not one product installed: $(prodotti)"
    prodotti | grep -q "DisplayVersion *REG_SZ *$versione$" || fallito "installed: $(prodotti)"
    local ora
    ora=$(percorso)
    [ "$ora" = "$1\\;$2" ] || fallito "PATH: $ora, not $1\\ before $2"
    diff -r "$lavoro/zip/tastiera-$versione-win64" "$(unix "$1")" || fallito "the installed files are not the zip's"
    local voce
    voce=$(consulta "$disinstalla\\$codice")
    for valore in "InstallLocation *REG_SZ *${1//\\/\\\\}\\\\" "NoModify *REG_DWORD *0x1" "Size *REG_SZ *$kib"; do
        grep -qx " *$valore" <<< "$voce" || fallito "the Apps list's entry has no $valore: $voce"
    done
}
# The files' size in KiB, rounded up, as the Apps list shows it.
kib=$((($(cat "$lavoro/zip/tastiera-$versione-win64"/* | wc -c) + 1023) / 1024))
perNome() {
    (cd "$lavoro/altrove" && TASTIERA_WINDOWS=1 TASTIERA_COMANDO="wine cmd /c tastiera" \
        timeout -k 5 600 "$dialogo" --gtest_brief=1 --gtest_filter="Casi/Dialogo.$1") ||
        fallito "tastiera by name: the dialogues differ"
}
rimosso() {
    stato | diff "$lavoro/prima.txt" - || fallito "the prefix is not as it was before the install"
}

echo "-- installed: the zip's files, one product, its folder first on PATH"
[ "$(msiexec /i "$msi")" -eq 0 ] || fallito "$versione did not install"
installato "$predefinita" "$inizio"
echo "-- tastiera by name, in a new cmd in another folder: the end-to-end table"
perNome '*'
echo "-- reinstalled over itself, every file and entry written again: the same, and tastiera by name"
[ "$(msiexec /i "$msi" REINSTALL=ALL REINSTALLMODE=vomus)" -eq 0 ] || fallito "$versione was not reinstalled"
installato "$predefinita" "$inizio"
perNome 'UscitaEsatta/tipico'
echo "-- removed: its folder, PATH entry and Uninstall entry gone"
[ "$(msiexec /x "$msi")" -eq 0 ] || fallito "$versione was not removed"
rimosso

echo "-- installed again: the same, and tastiera by name"
[ "$(msiexec /i "$msi")" -eq 0 ] || fallito "$versione did not install again"
installato "$predefinita" "$inizio"
perNome 'UscitaEsatta/tipico'
[ "$(msiexec /x "$msi")" -eq 0 ] || fallito "$versione was not removed"
rimosso

echo "-- $vecchia, then $versione over it: one product, $versione, tastiera by name; $vecchia again: refused"
[ "$(msiexec /i "$lavoro/vecchio.msi")" -eq 0 ] || fallito "$vecchia did not install"
[ "$(msiexec /i "$msi")" -eq 0 ] || fallito "$versione did not install over $vecchia"
installato "$predefinita" "$inizio"
perNome 'UscitaEsatta/tipico'
[ "$(msiexec /i "$lavoro/vecchio.msi")" -ne 0 ] || fallito "$vecchia installed over $versione"
installato "$predefinita" "$inizio"
[ "$(msiexec /x "$msi")" -eq 0 ] || fallito "$versione was not removed"
rimosso

echo "-- $vecchia into $scelta, then $versione over it: one copy, there, and one PATH entry"
[ "$(msiexec /i "$lavoro/vecchio.msi" "INSTALLDIR=$scelta")" -eq 0 ] || fallito "$vecchia did not install"
[ "$(msiexec /i "$msi")" -eq 0 ] || fallito "$versione did not install over $vecchia"
installato "$scelta" "$inizio"
[ ! -e "$(unix "$predefinita")" ] || fallito "a second copy in $predefinita"
perNome 'UscitaEsatta/tipico'
[ "$(msiexec /x "$msi")" -eq 0 ] || fallito "$versione was not removed from $scelta"
# The folder above the chosen one, which the install made, is left, empty.
rmdir "$(unix "${scelta%\\*}")" || fallito "$scelta's parent folder is gone or not empty"
rimosso

echo "-- on a PATH that ended in ';': the folder first, that PATH after it, as it was"
w reg add "$ambiente" /v PATH /t REG_EXPAND_SZ /d "$inizio;" /f > /dev/null
[ "$(msiexec /i "$msi")" -eq 0 ] || fallito "$versione did not install"
installato "$predefinita" "$inizio;"
perNome 'UscitaEsatta/tipico'
[ "$(msiexec /x "$msi")" -eq 0 ] || fallito "$versione was not removed"
[ "$(percorso)" = "$inizio;" ] || fallito "PATH after the removal: $(percorso), not $inizio;"
w reg add "$ambiente" /v PATH /t REG_EXPAND_SZ /d "$inizio" /f > /dev/null
rimosso
echo "installatore-windows.sh: all passed"
