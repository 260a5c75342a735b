#!/usr/bin/env python3
"""Finds user-visible texts that bypass the translation catalogues: a string literal passed to a
call that shows text (Qt's setText, setWindowTitle, setToolTip, addAction, QLabel(...), a message
box, …; the program's own showNotice, a notification, a notice, a shortcut's advice) outside
tr(), QCoreApplication::translate(), QT_TR_NOOP, QT_TRANSLATE_NOOP or qtTrId. A literal without
a letter ("%1 %", " · ") is not language, nor is one of a few names (ALLOWED). Exits 1 with a
line per literal found.
    unwrapped-strings-check.py [FOLDER]   the C++ sources under FOLDER rather than the tree's"""
import pathlib
import re
import sys

SOURCES = ["app", "reader", "settings", "tour", "widgets", "shell", "platform", "tools"]

# Calls whose arguments reach the screen (or the notification server).
SHOWS = {
    # Qt's widgets, actions, menus and dialogs
    "setText", "setWindowTitle", "setToolTip", "setStatusTip", "setWhatsThis",
    "setPlaceholderText", "setTitle", "setAccessibleName", "setAccessibleDescription",
    "setInformativeText", "setDetailedText", "setLabelText", "setButtonText", "setSuffix",
    "setPrefix", "setSpecialValueText", "setItemText", "setTabText", "addItem", "addItems",
    "insertItem", "addAction", "addMenu", "addButton", "showMessage", "QLabel", "QPushButton",
    "QCheckBox", "QRadioButton", "QGroupBox", "QAction", "QMenu", "QMessageBox", "information",
    "warning", "critical", "question", "about", "getOpenFileName", "getSaveFileName",
    # the program's own
    "showNotice", "Notice", "Notification", "ShortcutAdvice", "show",
}
# A message box's calls count where qualified (QMessageBox::warning); a bare warning() is a log.
QUALIFIED_ONLY = {"information", "warning", "critical", "question", "about"}
# The calls that mark a text for the catalogues; whatever is inside them is translated.
WRAPS = {"tr", "translate", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "QT_TR_N_NOOP",
         "QT_TRANSLATE_N_NOOP", "qtTrId", "QT_TRID_NOOP"}
# Arguments that are names, not words: icons, key sequences, addresses.
NOT_TEXT = {"fromTheme", "QIcon", "QKeySequence", "QUrl"}
# Records of texts to show: their initialisers, and what functions returning one return.
TEXT_RECORDS = {"ShortcutAdvice", "Notice", "Notification"}
ALLOWED = {"Quillmark"}  # the program's name, the same in every language

TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>\#[^\n]*(?:\\\n[^\n]*)*)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delimiter>[^(\s]*)\((?P<rawtext>.*?)\)(?P=delimiter)")
  | (?P<string>(?:u8|u|U|L)?"(?P<text>(?:[^"\\\n]|\\.)*)")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<name>[A-Za-z_]\w*)
  | (?P<punct>::|->|.)
""", re.VERBOSE | re.DOTALL)

OPENERS = {"(": ")", "{": "}", "[": "]"}


def tokens(source):
    """(kind, value, line) of the C++ in `source`, without spaces, comments and directives."""
    line = 1
    for match in TOKEN.finditer(source):
        kind, value = match.lastgroup, match.group()
        if kind == "raw":
            kind, value = "string", match.group("rawtext")
        elif kind == "string":
            value = match.group("text")
        if kind not in ("space", "comment", "directive"):
            yield kind, value, line
        line += match.group().count("\n")


def closing(items, start):
    """The index of the bracket that closes the one at `start`."""
    depth = 0
    for index in range(start, len(items)):
        kind, value, _ = items[index]
        if kind == "punct" and value in OPENERS:
            depth += 1
        elif kind == "punct" and value in OPENERS.values():
            depth -= 1
            if depth == 0:
                return index
    return len(items) - 1


def is_language(text):
    """Whether a literal holds words: a letter once placeholders and escapes are gone."""
    bare = re.sub(r"\\(?:x[0-9a-fA-F]+|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|[0-7]{1,3}|.)", "", text)
    bare = re.sub(r"%(?:\d+|n|L\d+)", "", bare)
    return any(character.isalpha() for character in bare) and text not in ALLOWED


def unwrapped(items, start, end):
    """The literals between `start` and `end` (indices into `items`) that nothing wraps, each
    run of adjacent literals as one."""
    found = []
    index = start
    while index < end:
        kind, value, line = items[index]
        following = items[index + 1][1] if index + 1 < len(items) else ""
        if kind == "name" and (value in WRAPS or value in NOT_TEXT) and following == "(":
            index = closing(items, index + 1) + 1
            continue
        if kind == "string":
            text = value
            while index + 1 < end and items[index + 1][0] == "string":
                index += 1
                text += items[index][1]
            if is_language(text):
                found.append((line, text))
        index += 1
    return found


def statement_end(items, start, end):
    """The index of the first ";" from `start`, or `end`."""
    return next((at for at in range(start, end) if items[at][1] == ";"), end)


def text_functions(items):
    """The spans (start, end) of the bodies of functions that return a text record."""
    spans = []
    for index, (kind, value, _) in enumerate(items):
        if kind != "name" or value not in TEXT_RECORDS:
            continue
        # RECORD [Class::]name( … ) [const] [override] {
        at = index + 1
        while at + 1 < len(items) and items[at][0] == "name" and items[at + 1][1] == "::":
            at += 2
        if at + 1 >= len(items) or items[at][0] != "name" or items[at + 1][1] != "(":
            continue
        at = closing(items, at + 1) + 1
        while at < len(items) and items[at][0] == "name":
            at += 1
        if at < len(items) and items[at][1] == "{":
            spans.append((at, closing(items, at)))
    return spans


def check(source):
    """(line, call, text) for each unwrapped literal that `source` shows."""
    items = list(tokens(source))
    faults = []

    def report(call, start, end):
        faults.extend((line, call, text) for line, text in unwrapped(items, start, end))

    for index, (kind, value, _) in enumerate(items[:-2]):
        following = items[index + 1]
        if kind != "name":
            continue
        if value in SHOWS and following[1] in ("(", "{"):
            if value not in QUALIFIED_ONLY or (index > 0 and items[index - 1][1] == "::"):
                report(value, index + 2, closing(items, index + 1))
        elif (value in TEXT_RECORDS and following[0] == "name"
              and items[index + 2][1] in ("(", "{", "=")):
            # Notice name{…}, Notice name = {…}
            start = index + 2
            end = (statement_end(items, start, len(items)) if items[start][1] == "="
                   else closing(items, start))
            report(value, start + 1, end)
    for body, end in text_functions(items):
        for index in range(body, end):
            if items[index][1] == "return":
                report("return", index + 1, statement_end(items, index, end))
    return sorted(set(faults))


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    folders = [pathlib.Path(sys.argv[1])] if len(sys.argv) > 1 else [root / f for f in SOURCES]
    faults = []
    for folder in folders:
        for path in sorted(folder.rglob("*")):
            if path.suffix in (".cpp", ".hpp", ".h") and path.is_file():
                shown = path.relative_to(folder.parent if len(sys.argv) > 1 else root)
                for line, call, text in check(path.read_text(encoding="utf-8")):
                    faults.append(f"{shown}:{line}: \"{text}\" in {call}() is not translated")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
