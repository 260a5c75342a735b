<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
    <context>
        <name>Hotkey</name>
        <message>
            <source>This desktop lets no program bind a hotkey: in its keyboard settings, bind a combination to the command %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This desktop lets no program bind a hotkey: in its keyboard settings, bind %1 to the command %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>In GNOME's keyboard shortcuts (Settings, Keyboard, Custom Shortcuts): %1 runs %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>GNOME's keyboard shortcuts already bind %1 to "%2", and Quillmark leaves it. Choose another hotkey.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>GNOME lets no program bind a hotkey: in Settings, Keyboard, Custom Shortcuts, bind %1 to %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>GNOME lets no program bind a hotkey: add %1 to its keyboard shortcuts, running %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Add to GNOME's keyboard shortcuts</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Read the selected text</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the desktop's GlobalShortcuts portal is missing or refused (%1)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the desktop's GlobalShortcuts portal gave no session (answer %1)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quillmark cannot bind a hotkey here: %1. Bind one in the desktop's keyboard settings to: quillmark --trigger</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bound through the desktop's global shortcuts: change or remove it there too (System Settings, Shortcuts, Quillmark).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Your sway configuration binds it: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Your sway configuration already binds %1 (%2), and Quillmark leaves it. Choose another hotkey, or bind one yourself to: %3</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>sway did not take the binding. Add this line to ~/.config/sway/config: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bound for this session. To keep it, add this line to ~/.config/sway/config: %1</source>
            <translation type="unfinished" />
        </message>
    </context>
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
        <message>
            <source>This file has no text to read</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This file is too large to read</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This PDF is locked with a password</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This book is damaged: part of it is missing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This PDF is damaged and cannot be read</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Scripts in this page are not run</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This file is not UTF-8 text; characters it could not read show as �</source>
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
        <name>quillmark</name>
        <message>
            <source>usage: quillmark [--help | --version | --trigger | FILE]</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quillmark, a speed reader in the desktop's tray: select text in any application and
press the hotkey (Super+Shift+R unless changed in the settings) to read it one word at a
time. Starting quillmark again while it runs opens its settings.

  --help       this help
  --version    the version
  --trigger    asks the running Quillmark to read the selection (for a desktop's own
               key binding, on Wayland)
  FILE         reads the document FILE (text, Markdown, HTML, EPUB or PDF), in the
               running Quillmark when one runs

The preferences live in $XDG_CONFIG_HOME/quillmark/defaults.json; see quillmark(1).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot read the selection: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>unknown option %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Try quillmark --help for more.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>no X server answers on DISPLAY=%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>no graphical session here (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>one file at a time, not %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>not an absolute path</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot be opened</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>not a regular file</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>too large</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot be read</source>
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
        <message>
            <source>usage: quillmark-read [FILE]
       quillmark-read --explain [READING OPTIONS] [FILE]
       quillmark-read --json [READING OPTIONS] [FILE]</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reads FILE, or standard input when there is no FILE or it is "-": plain text (UTF-8,
or UTF-16 with a byte-order mark), Markdown (.md), HTML or XHTML, EPUB or PDF. The
headings, paragraphs and list items of a document's markup drive its pauses.

Without --explain or --json, shows the text one word (or a few) at a time on the
terminal, the focus letter of every frame in red on one column, with the settings of
Quillmark's preferences ($XDG_CONFIG_HOME/quillmark/defaults.json). Keys, read from
the terminal also when the text comes from standard input:
  Space          pause or play; replay once the reading is done
  Return         replay from the start
  Left, Right    back to the start of the sentence, or on to the next one
  Shift+Left, Shift+Right   back or on by one frame
  (a long reading opened again offers to resume: Space resumes, Return starts over)
  Up, Down       25 words per minute faster or slower, kept in the preferences
  Escape, q      close

  --explain      every pause candidate of the reading's pause plan: its reason, what it
                 proposed and was granted or why it was skipped; and the pause budget
  --json         what the reading engine makes of the text, as JSON
  --help         this help
  --version      the version

Reading options, for --explain and --json (which read no preferences, only the
defaults and these):
  --wpm N                speed, words per minute (kept within 100 to 1000)
  --chunk-size N         words per frame, 1 or more
  --mode M               smart pauses: off, light, balanced or deep
  --pause-strength S     punctuation pauses: light, normal or strong

Exit status: 0 when done, 1 when the input is not text (binary data, UTF-16 without
a byte-order mark), is a document that cannot be read (a locked PDF, a damaged or
too large book), has nothing to read or there is no terminal, 2 for a command
line it cannot use or a file it cannot read.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the reading's position cannot be kept: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 and %2 cannot be combined</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 needs a whole number</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 needs a value</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>unknown option %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>only one file can be read</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 is for --json and --explain; the reader takes its settings from the preferences</source>
            <translation type="unfinished" />
        </message>
    </context>
</TS>
