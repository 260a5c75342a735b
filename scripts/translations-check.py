#!/usr/bin/env python3
"""Checks the translation catalogues in translations/ against the texts in the sources: every
text that the sources mark for translation (Qt's lupdate finds them) has an entry in each
catalogue; each entry of German, French and Spanish is finished, differs from its English source
(outside a short list of names and units) and, for a text with a count, has every plural form of
its language. The English catalogue holds only the plural forms of English. Exits 1 with a line
per fault.
    translations-check.py [FOLDER]   the catalogues in FOLDER rather than in translations/"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCES = ["app", "reader", "settings", "tour", "widgets", "shell", "platform", "tools"]
LANGUAGES = {"en": 2, "de": 2, "fr": 2, "es": 2}  # the plural forms Qt knows for each
SAME_AS_ENGLISH = {"OK", "Orange", "%1 %"}  # names (a button, a colour) and units


def lupdate():
    for candidate in ("lupdate", "/usr/lib/qt6/bin/lupdate"):
        if shutil.which(candidate):
            return candidate
    sys.exit("translations-check: Qt's lupdate is missing (Debian's qt6-l10n-tools)")


def messages(path):
    """(context, source, disambiguation) -> the message element, of one catalogue."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.find("name").text
        for message in context.iter("message"):
            comment = message.findtext("comment")
            found[(name, message.find("source").text, comment)] = message
    return found


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    catalogues = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "translations"
    with tempfile.TemporaryDirectory() as folder:
        marked = pathlib.Path(folder) / "marked.ts"
        subprocess.run([lupdate(), "-silent", "-locations", "none", "-source-language", "en",
                        *SOURCES, "-ts", str(marked)], cwd=root, check=True,
                       stderr=subprocess.DEVNULL)
        expected = messages(marked)
    faults = []
    for language, plurals in LANGUAGES.items():
        path = catalogues / f"quillmark_{language}.ts"
        if not path.exists():
            faults.append(f"{path.name}: missing")
            continue
        catalogue = messages(path)
        for key, source in expected.items():
            where = f"{path.name}: {key[0]}: \"{key[1]}\""
            entry = catalogue.get(key)
            if entry is None:
                faults.append(f"{where}: no entry")
                continue
            translation = entry.find("translation")
            if source.get("numerus") == "yes":
                forms = [form.text or "" for form in translation.iter("numerusform")]
                if len(forms) != plurals or not all(forms) or translation.get("type"):
                    faults.append(f"{where}: needs {plurals} plural forms, has {forms}")
            elif language == "en":
                continue
            elif translation.get("type") == "unfinished" or not translation.text:
                faults.append(f"{where}: unfinished")
            elif translation.text == key[1] and key[1] not in SAME_AS_ENGLISH:
                faults.append(f"{where}: the same as the English")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
