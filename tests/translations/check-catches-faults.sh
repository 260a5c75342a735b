#!/usr/bin/env bash
# The catalogue check fails on each fault it is there for: an unfinished entry, an entry the same
# as its English source, a missing plural form, a text with no entry; and passes the catalogues
# as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/translations-check.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$check" || { echo "the catalogues as they are fail the check"; exit 1; }

expect_fault() {
    local what=$1 expected=$2 edit=$3
    rm -rf "$work/catalogues" && cp -r "$root/translations" "$work/catalogues"
    python3 - "$work/catalogues" "$edit" <<'PY'
import pathlib, sys
folder, edit = pathlib.Path(sys.argv[1]), sys.argv[2]
name, old, new = edit.split("|")
path = folder / name
text = path.read_text(encoding="utf-8")
assert old in text, old
path.write_text(text.replace(old, new, 1), encoding="utf-8")
PY
    if output=$(python3 "$check" "$work/catalogues"); then
        echo "$what: the check passed"; exit 1
    fi
    grep -qF -- "$expected" <<<"$output" || { echo "$what: said $output"; exit 1; }
}

expect_fault "unfinished" 'quillmark_de.ts: Menu: "Read clipboard": unfinished' \
    'quillmark_de.ts|<translation>Zwischenablage lesen</translation>|<translation type="unfinished">Zwischenablage lesen</translation>'
expect_fault "same as English" 'quillmark_fr.ts: Tour: "Back": the same as the English' \
    'quillmark_fr.ts|<translation>Précédent</translation>|<translation>Back</translation>'
expect_fault "a plural form missing" 'quillmark_es.ts: Reader: "%n words · %1 · %2 effective wpm": needs 2 plural forms' \
    'quillmark_es.ts|<numerusform>%n palabra · %1 · %2 ppm efectivas</numerusform>|'
expect_fault "no entry" 'quillmark_de.ts: Menu: "Quit Quillmark": no entry' \
    'quillmark_de.ts|<source>Quit Quillmark</source>|<source>Quit the program</source>'
echo "the catalogue check catches every fault"
