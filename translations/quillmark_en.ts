<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
    <context>
        <name>Menu</name>
        <message>
            <source>All files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Documents</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Read file</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>No recent files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Recent</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Read file…</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Read selection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Read clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>How Quillmark works…</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Settings…</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Check for updates…</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quit Quillmark</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>Notice</name>
        <message>
            <source>This file cannot be opened</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Select some text first</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quillmark cannot read the selection on this desktop. Copy the text and choose “Read clipboard” in Quillmark’s menu.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Updates to Quillmark come with your package manager</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Clipboard has no text to read</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This text is too long to read</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quillmark cannot use X11 here, so reading the selection will not work</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>Notifications</name>
        <message>
            <source>Quillmark’s hotkey is taken</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 is in use by another application. Choose another hotkey in Quillmark’s settings, or free it in the desktop’s keyboard settings.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Open settings</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>Reader</name>
        <message>
            <source>Resume at %1 %</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 left</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Replay from the start (Return, or space when finished)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Previous sentence (←)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Pause / play (space)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Next sentence (→)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Slower (↓)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Faster (↑)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>space replay · ← back a sentence · esc close</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>esc closes</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Done</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reading</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Paused</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 wpm · %2 effective</source>
            <translation type="unfinished" />
        </message>
        <message numerus="yes">
            <source>%n words · %1 · %2 effective wpm</source>
            <translation>
                <numerusform>%n word · %1 · %2 effective wpm</numerusform>
                <numerusform>%n words · %1 · %2 effective wpm</numerusform>
            </translation>
        </message>
        <message>
            <source>↩ replay  ← prev  space pause  → next</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>↩ replay  ← prev  space play   → next</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>Settings</name>
        <message>
            <source>Longer words stay longer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Speed</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 wpm</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Off</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Light</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Balanced</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Deep</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reading</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Words at a time</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Punctuation pauses</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Normal</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Strong</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Smart Pauses</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ease in: start slower and reach full speed over 15 seconds</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Hotkey</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Read selection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Select text in any app, then press the hotkey. Press it again, or Esc, to close.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>General</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Open Quillmark at login</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>How Quillmark works…</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quillmark Settings</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Press a shortcut…</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Add Super, Ctrl or Alt to this key</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This key cannot be used</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Record Shortcut</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 is in use by another application</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 cannot be used on this desktop</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Appearance</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Panel colours</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Dark</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Light</source>
            <comment>panel colours</comment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>High contrast</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Follow the desktop</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Focus letter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Red</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Blue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Orange</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 %</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Text size</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>Tour</name>
        <message>
            <source>2. Press %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A floating reader appears and shows the text one word at a time. Your eye stays still; the words come to it. Press %1 again or Esc to close.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>2. Choose a hotkey</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>No hotkey set: choose one in Settings, under Hotkey. Until then, copy the text and choose “Read clipboard” in Quillmark’s menu. A floating reader appears and shows the text one word at a time. Press Esc to close.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>1. Select text anywhere</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A page in the web browser, a mail, a document, a chat. Quillmark reads whatever is selected in the app in front.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>3. Steer with the keys or the buttons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Space pauses. ← → jump a sentence. ↑ ↓ change speed. Return replays. Everything also has a button under the progress bar.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Back</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Next</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Try it now with my clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Done</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>How Quillmark works</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>Updates</name>
        <message>
            <source>You're up to date.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quillmark %1 is the newest version.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quillmark %1 is available.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>You have version %1. The download page opens in your browser.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The update information could not be verified.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The update information could not be read.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quillmark could not reach the update server.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Check your connection and try again later.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Open Download Page</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Software Update</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Checking for updates…</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Later</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>OK</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>quillmark-read</name>
        <message>
            <source>%1 has nothing to read</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>no terminal to read on (/dev/tty: %1); --explain and --json need none</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>/dev/tty is not a terminal: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Try quillmark-read --help for more.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>standard input</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This file has no text to read</source>
            <translation type="unfinished" />
        </message>
    </context>
</TS>
