<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
    <context>
        <name>Hotkey</name>
        <message>
            <source>This desktop lets no program bind a hotkey: in its keyboard settings, bind a combination to the command %1</source>
            <translation>Diese Arbeitsumgebung lässt kein Programm ein Tastenkürzel belegen: Legen Sie in ihren Tastatureinstellungen eine Tastenkombination für den Befehl %1 fest</translation>
        </message>
        <message>
            <source>This desktop lets no program bind a hotkey: in its keyboard settings, bind %1 to the command %2</source>
            <translation>Diese Arbeitsumgebung lässt kein Programm ein Tastenkürzel belegen: Legen Sie in ihren Tastatureinstellungen %1 für den Befehl %2 fest</translation>
        </message>
        <message>
            <source>In GNOME's keyboard shortcuts (Settings, Keyboard, Custom Shortcuts): %1 runs %2</source>
            <translation>In den Tastenkürzeln von GNOME (Einstellungen, Tastatur, Eigene Tastenkürzel): %1 führt %2 aus</translation>
        </message>
        <message>
            <source>GNOME's keyboard shortcuts already bind %1 to "%2", and Quillmark leaves it. Choose another hotkey.</source>
            <translation>In den Tastenkürzeln von GNOME ist %1 schon mit „%2“ belegt, und Quillmark lässt es dabei. Wählen Sie ein anderes Tastenkürzel.</translation>
        </message>
        <message>
            <source>GNOME lets no program bind a hotkey: in Settings, Keyboard, Custom Shortcuts, bind %1 to %2</source>
            <translation>GNOME lässt kein Programm ein Tastenkürzel belegen: Legen Sie unter Einstellungen, Tastatur, Eigene Tastenkürzel %1 für %2 fest</translation>
        </message>
        <message>
            <source>GNOME lets no program bind a hotkey: add %1 to its keyboard shortcuts, running %2</source>
            <translation>GNOME lässt kein Programm ein Tastenkürzel belegen: Nehmen Sie %1 in seine Tastenkürzel auf, mit dem Befehl %2</translation>
        </message>
        <message>
            <source>Add to GNOME's keyboard shortcuts</source>
            <translation>Zu den Tastenkürzeln von GNOME hinzufügen</translation>
        </message>
        <message>
            <source>Read the selected text</source>
            <translation>Den markierten Text lesen</translation>
        </message>
        <message>
            <source>the desktop's GlobalShortcuts portal is missing or refused (%1)</source>
            <translation>das GlobalShortcuts-Portal der Arbeitsumgebung fehlt oder hat abgelehnt (%1)</translation>
        </message>
        <message>
            <source>the desktop's GlobalShortcuts portal gave no session (answer %1)</source>
            <translation>das GlobalShortcuts-Portal der Arbeitsumgebung hat keine Sitzung eröffnet (Antwort %1)</translation>
        </message>
        <message>
            <source>Quillmark cannot bind a hotkey here: %1. Bind one in the desktop's keyboard settings to: quillmark --trigger</source>
            <translation>Quillmark kann hier kein Tastenkürzel belegen: %1. Legen Sie in den Tastatureinstellungen der Arbeitsumgebung eines fest für: quillmark --trigger</translation>
        </message>
        <message>
            <source>Bound through the desktop's global shortcuts: change or remove it there too (System Settings, Shortcuts, Quillmark).</source>
            <translation>Über die globalen Kurzbefehle der Arbeitsumgebung belegt: Ändern oder entfernen Sie es auch dort (Systemeinstellungen, Kurzbefehle, Quillmark).</translation>
        </message>
        <message>
            <source>Your sway configuration binds it: %1</source>
            <translation>Ihre sway-Konfiguration belegt es: %1</translation>
        </message>
        <message>
            <source>Your sway configuration already binds %1 (%2), and Quillmark leaves it. Choose another hotkey, or bind one yourself to: %3</source>
            <translation>Ihre sway-Konfiguration belegt %1 schon (%2), und Quillmark lässt es dabei. Wählen Sie ein anderes Tastenkürzel, oder legen Sie selbst eines fest für: %3</translation>
        </message>
        <message>
            <source>sway did not take the binding. Add this line to ~/.config/sway/config: %1</source>
            <translation>sway hat die Belegung nicht übernommen. Fügen Sie diese Zeile in ~/.config/sway/config ein: %1</translation>
        </message>
        <message>
            <source>Bound for this session. To keep it, add this line to ~/.config/sway/config: %1</source>
            <translation>Für diese Sitzung belegt. Um es zu behalten, fügen Sie diese Zeile in ~/.config/sway/config ein: %1</translation>
        </message>
    </context>
    <context>
        <name>Menu</name>
        <message>
            <source>All files</source>
            <translation>Alle Dateien</translation>
        </message>
        <message>
            <source>Documents</source>
            <translation>Dokumente</translation>
        </message>
        <message>
            <source>Read file</source>
            <translation>Datei lesen</translation>
        </message>
        <message>
            <source>No recent files</source>
            <translation>Keine zuletzt gelesenen Dateien</translation>
        </message>
        <message>
            <source>Recent</source>
            <translation>Zuletzt gelesen</translation>
        </message>
        <message>
            <source>Read file…</source>
            <translation>Datei lesen …</translation>
        </message>
        <message>
            <source>Read selection</source>
            <translation>Auswahl lesen</translation>
        </message>
        <message>
            <source>Read clipboard</source>
            <translation>Zwischenablage lesen</translation>
        </message>
        <message>
            <source>How Quillmark works…</source>
            <translation>So funktioniert Quillmark …</translation>
        </message>
        <message>
            <source>Settings…</source>
            <translation>Einstellungen …</translation>
        </message>
        <message>
            <source>Check for updates…</source>
            <translation>Nach Aktualisierungen suchen …</translation>
        </message>
        <message>
            <source>Quit Quillmark</source>
            <translation>Quillmark beenden</translation>
        </message>
    </context>
    <context>
        <name>Notice</name>
        <message>
            <source>This file cannot be opened</source>
            <translation>Diese Datei lässt sich nicht öffnen</translation>
        </message>
        <message>
            <source>Select some text first</source>
            <translation>Markieren Sie zuerst einen Text</translation>
        </message>
        <message>
            <source>Quillmark cannot read the selection on this desktop. Copy the text and choose “Read clipboard” in Quillmark’s menu.</source>
            <translation>Quillmark kann auf dieser Arbeitsumgebung die Auswahl nicht lesen. Kopieren Sie den Text und wählen Sie „Zwischenablage lesen“ im Menü von Quillmark.</translation>
        </message>
        <message>
            <source>Updates to Quillmark come with your package manager</source>
            <translation>Aktualisierungen von Quillmark kommen über Ihre Paketverwaltung</translation>
        </message>
        <message>
            <source>Clipboard has no text to read</source>
            <translation>Die Zwischenablage enthält keinen Text zum Lesen</translation>
        </message>
        <message>
            <source>This text is too long to read</source>
            <translation>Dieser Text ist zu lang zum Lesen</translation>
        </message>
        <message>
            <source>Quillmark cannot use X11 here, so reading the selection will not work</source>
            <translation>Quillmark kann X11 hier nicht nutzen, daher funktioniert das Lesen der Auswahl nicht</translation>
        </message>
        <message>
            <source>This file has no text to read</source>
            <translation>Diese Datei enthält keinen Text zum Lesen</translation>
        </message>
        <message>
            <source>This file is too large to read</source>
            <translation>Diese Datei ist zu groß zum Lesen</translation>
        </message>
        <message>
            <source>This PDF is locked with a password</source>
            <translation>Dieses PDF ist mit einem Passwort gesperrt</translation>
        </message>
        <message>
            <source>This book is damaged: part of it is missing</source>
            <translation>Dieses Buch ist beschädigt: Ein Teil davon fehlt</translation>
        </message>
        <message>
            <source>This PDF is damaged and cannot be read</source>
            <translation>Dieses PDF ist beschädigt und lässt sich nicht lesen</translation>
        </message>
        <message>
            <source>Scripts in this page are not run</source>
            <translation>Skripte auf dieser Seite werden nicht ausgeführt</translation>
        </message>
        <message>
            <source>This file is not UTF-8 text; characters it could not read show as �</source>
            <translation>Diese Datei ist kein UTF-8-Text; Zeichen, die sich nicht lesen ließen, erscheinen als �</translation>
        </message>
    </context>
    <context>
        <name>Notifications</name>
        <message>
            <source>Quillmark’s hotkey is taken</source>
            <translation>Das Tastenkürzel von Quillmark ist belegt</translation>
        </message>
        <message>
            <source>%1 is in use by another application. Choose another hotkey in Quillmark’s settings, or free it in the desktop’s keyboard settings.</source>
            <translation>%1 wird von einer anderen Anwendung verwendet. Wählen Sie in den Einstellungen von Quillmark ein anderes Tastenkürzel oder geben Sie es in den Tastatureinstellungen der Arbeitsumgebung frei.</translation>
        </message>
        <message>
            <source>Open settings</source>
            <translation>Einstellungen öffnen</translation>
        </message>
    </context>
    <context>
        <name>Reader</name>
        <message>
            <source>Resume at %1 %</source>
            <translation>Weiterlesen bei %1 %</translation>
        </message>
        <message>
            <source>%1 left</source>
            <translation>noch %1</translation>
        </message>
        <message>
            <source>Replay from the start (Return, or space when finished)</source>
            <translation>Von vorn abspielen (Eingabetaste, oder Leertaste am Ende)</translation>
        </message>
        <message>
            <source>Previous sentence (←)</source>
            <translation>Vorheriger Satz (←)</translation>
        </message>
        <message>
            <source>Pause / play (space)</source>
            <translation>Pause / Wiedergabe (Leertaste)</translation>
        </message>
        <message>
            <source>Next sentence (→)</source>
            <translation>Nächster Satz (→)</translation>
        </message>
        <message>
            <source>Slower (↓)</source>
            <translation>Langsamer (↓)</translation>
        </message>
        <message>
            <source>Faster (↑)</source>
            <translation>Schneller (↑)</translation>
        </message>
        <message>
            <source>space replay · ← back a sentence · esc close</source>
            <translation>Leertaste von vorn · ← ein Satz zurück · Esc schließen</translation>
        </message>
        <message>
            <source>esc closes</source>
            <translation>Esc schließt</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
        <message>
            <source>Reading</source>
            <translation>Liest</translation>
        </message>
        <message>
            <source>Paused</source>
            <translation>Angehalten</translation>
        </message>
        <message>
            <source>%1 wpm · %2 effective</source>
            <translation>%1 WpM · %2 effektiv</translation>
        </message>
        <message numerus="yes">
            <source>%n words · %1 · %2 effective wpm</source>
            <translation>
                <numerusform>%n Wort · %1 · %2 effektive WpM</numerusform>
                <numerusform>%n Wörter · %1 · %2 effektive WpM</numerusform>
            </translation>
        </message>
        <message>
            <source>↩ replay  ← prev  space pause  → next</source>
            <translation>↩ von vorn  ← zurück  Leertaste Pause  → weiter</translation>
        </message>
        <message>
            <source>↩ replay  ← prev  space play   → next</source>
            <translation>↩ von vorn  ← zurück  Leertaste Start  → weiter</translation>
        </message>
    </context>
    <context>
        <name>Settings</name>
        <message>
            <source>Longer words stay longer</source>
            <translation>Längere Wörter bleiben länger stehen</translation>
        </message>
        <message>
            <source>Speed</source>
            <translation>Geschwindigkeit</translation>
        </message>
        <message>
            <source>%1 wpm</source>
            <translation>%1 WpM</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Aus</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Leicht</translation>
        </message>
        <message>
            <source>Balanced</source>
            <translation>Ausgewogen</translation>
        </message>
        <message>
            <source>Deep</source>
            <translation>Ausgeprägt</translation>
        </message>
        <message>
            <source>Reading</source>
            <translation>Lesen</translation>
        </message>
        <message>
            <source>Words at a time</source>
            <translation>Wörter auf einmal</translation>
        </message>
        <message>
            <source>Punctuation pauses</source>
            <translation>Pausen an Satzzeichen</translation>
        </message>
        <message>
            <source>Normal</source>
            <translation>Mittel</translation>
        </message>
        <message>
            <source>Strong</source>
            <translation>Stark</translation>
        </message>
        <message>
            <source>Smart Pauses</source>
            <translation>Intelligente Pausen</translation>
        </message>
        <message>
            <source>Ease in: start slower and reach full speed over 15 seconds</source>
            <translation>Sanfter Start: langsamer beginnen und in 15 Sekunden die volle Geschwindigkeit erreichen</translation>
        </message>
        <message>
            <source>Hotkey</source>
            <translation>Tastenkürzel</translation>
        </message>
        <message>
            <source>Read selection</source>
            <translation>Auswahl lesen</translation>
        </message>
        <message>
            <source>Select text in any app, then press the hotkey. Press it again, or Esc, to close.</source>
            <translation>Markieren Sie Text in einer beliebigen Anwendung und drücken Sie dann das Tastenkürzel. Drücken Sie es erneut oder Esc, um zu schließen.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Allgemein</translation>
        </message>
        <message>
            <source>Open Quillmark at login</source>
            <translation>Quillmark bei der Anmeldung öffnen</translation>
        </message>
        <message>
            <source>How Quillmark works…</source>
            <translation>So funktioniert Quillmark …</translation>
        </message>
        <message>
            <source>Quillmark Settings</source>
            <translation>Quillmark-Einstellungen</translation>
        </message>
        <message>
            <source>Press a shortcut…</source>
            <translation>Tastenkombination drücken …</translation>
        </message>
        <message>
            <source>Add Super, Ctrl or Alt to this key</source>
            <translation>Nehmen Sie Super, Strg oder Alt zu dieser Taste hinzu</translation>
        </message>
        <message>
            <source>This key cannot be used</source>
            <translation>Diese Taste kann nicht verwendet werden</translation>
        </message>
        <message>
            <source>Record Shortcut</source>
            <translation>Tastenkürzel aufnehmen</translation>
        </message>
        <message>
            <source>%1 is in use by another application</source>
            <translation>%1 wird von einer anderen Anwendung verwendet</translation>
        </message>
        <message>
            <source>%1 cannot be used on this desktop</source>
            <translation>%1 kann auf dieser Arbeitsumgebung nicht verwendet werden</translation>
        </message>
        <message>
            <source>Appearance</source>
            <translation>Erscheinungsbild</translation>
        </message>
        <message>
            <source>Panel colours</source>
            <translation>Farben des Lesefensters</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Dunkel</translation>
        </message>
        <message>
            <source>Light</source>
            <comment>panel colours</comment>
            <translation>Hell</translation>
        </message>
        <message>
            <source>High contrast</source>
            <translation>Hoher Kontrast</translation>
        </message>
        <message>
            <source>Follow the desktop</source>
            <translation>Wie die Arbeitsumgebung</translation>
        </message>
        <message>
            <source>Focus letter</source>
            <translation>Fokusbuchstabe</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>Rot</translation>
        </message>
        <message>
            <source>Blue</source>
            <translation>Blau</translation>
        </message>
        <message>
            <source>Orange</source>
            <translation>Orange</translation>
        </message>
        <message>
            <source>%1 %</source>
            <translation>%1 %</translation>
        </message>
        <message>
            <source>Text size</source>
            <translation>Textgröße</translation>
        </message>
    </context>
    <context>
        <name>Tour</name>
        <message>
            <source>2. Press %1</source>
            <translation>2. Drücken Sie %1</translation>
        </message>
        <message>
            <source>A floating reader appears and shows the text one word at a time. Your eye stays still; the words come to it. Press %1 again or Esc to close.</source>
            <translation>Ein schwebendes Lesefenster erscheint und zeigt den Text Wort für Wort. Ihr Blick bleibt ruhig; die Wörter kommen zu ihm. Drücken Sie erneut %1 oder Esc, um es zu schließen.</translation>
        </message>
        <message>
            <source>2. Choose a hotkey</source>
            <translation>2. Wählen Sie ein Tastenkürzel</translation>
        </message>
        <message>
            <source>No hotkey set: choose one in Settings, under Hotkey. Until then, copy the text and choose “Read clipboard” in Quillmark’s menu. A floating reader appears and shows the text one word at a time. Press Esc to close.</source>
            <translation>Kein Tastenkürzel festgelegt: Wählen Sie eines in den Einstellungen unter „Tastenkürzel“. Bis dahin kopieren Sie den Text und wählen „Zwischenablage lesen“ im Menü von Quillmark. Ein schwebendes Lesefenster erscheint und zeigt den Text Wort für Wort. Drücken Sie Esc, um es zu schließen.</translation>
        </message>
        <message>
            <source>1. Select text anywhere</source>
            <translation>1. Text irgendwo markieren</translation>
        </message>
        <message>
            <source>A page in the web browser, a mail, a document, a chat. Quillmark reads whatever is selected in the app in front.</source>
            <translation>Eine Seite im Webbrowser, eine E-Mail, ein Dokument, ein Chat. Quillmark liest, was in der Anwendung im Vordergrund markiert ist.</translation>
        </message>
        <message>
            <source>3. Steer with the keys or the buttons</source>
            <translation>3. Mit den Tasten oder Schaltflächen steuern</translation>
        </message>
        <message>
            <source>Space pauses. ← → jump a sentence. ↑ ↓ change speed. Return replays. Everything also has a button under the progress bar.</source>
            <translation>Leertaste hält an. ← → springen einen Satz. ↑ ↓ ändern die Geschwindigkeit. Die Eingabetaste spielt von vorn. Für alles gibt es auch eine Schaltfläche unter dem Fortschrittsbalken.</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>Zurück</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>Weiter</translation>
        </message>
        <message>
            <source>Try it now with my clipboard</source>
            <translation>Jetzt mit meiner Zwischenablage ausprobieren</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
        <message>
            <source>How Quillmark works</source>
            <translation>So funktioniert Quillmark</translation>
        </message>
    </context>
    <context>
        <name>Updates</name>
        <message>
            <source>You're up to date.</source>
            <translation>Sie sind auf dem neuesten Stand.</translation>
        </message>
        <message>
            <source>Quillmark %1 is the newest version.</source>
            <translation>Quillmark %1 ist die neueste Version.</translation>
        </message>
        <message>
            <source>Quillmark %1 is available.</source>
            <translation>Quillmark %1 ist verfügbar.</translation>
        </message>
        <message>
            <source>You have version %1. The download page opens in your browser.</source>
            <translation>Sie haben Version %1. Die Download-Seite öffnet sich in Ihrem Browser.</translation>
        </message>
        <message>
            <source>The update information could not be verified.</source>
            <translation>Die Aktualisierungsinformationen konnten nicht überprüft werden.</translation>
        </message>
        <message>
            <source>The update information could not be read.</source>
            <translation>Die Aktualisierungsinformationen konnten nicht gelesen werden.</translation>
        </message>
        <message>
            <source>Quillmark could not reach the update server.</source>
            <translation>Quillmark konnte den Aktualisierungsserver nicht erreichen.</translation>
        </message>
        <message>
            <source>Check your connection and try again later.</source>
            <translation>Prüfen Sie Ihre Verbindung und versuchen Sie es später erneut.</translation>
        </message>
        <message>
            <source>Open Download Page</source>
            <translation>Download-Seite öffnen</translation>
        </message>
        <message>
            <source>Software Update</source>
            <translation>Softwareaktualisierung</translation>
        </message>
        <message>
            <source>Checking for updates…</source>
            <translation>Suche nach Aktualisierungen …</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>Später</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>quillmark</name>
        <message>
            <source>usage: quillmark [--help | --version | --trigger | FILE]</source>
            <translation>Aufruf: quillmark [--help | --version | --trigger | DATEI]</translation>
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
            <translation>Quillmark, ein Programm zum Schnelllesen im Infobereich der Arbeitsumgebung: Markieren
Sie Text in einer beliebigen Anwendung und drücken Sie das Tastenkürzel (Super+Shift+R,
sofern in den Einstellungen nicht geändert), um ihn Wort für Wort zu lesen. Wird
quillmark erneut gestartet, während es läuft, öffnet es seine Einstellungen.

  --help       diese Hilfe
  --version    die Version
  --trigger    bittet das laufende Quillmark, die Auswahl zu lesen (für ein eigenes
               Tastenkürzel der Arbeitsumgebung, unter Wayland)
  DATEI        liest das Dokument DATEI (Text, Markdown, HTML, EPUB oder PDF), im
               laufenden Quillmark, wenn eines läuft

Die Einstellungen liegen in $XDG_CONFIG_HOME/quillmark/defaults.json; siehe quillmark(1).</translation>
        </message>
        <message>
            <source>cannot read the selection: %1</source>
            <translation>die Auswahl kann nicht gelesen werden: %1</translation>
        </message>
        <message>
            <source>unknown option %1</source>
            <translation>unbekannte Option %1</translation>
        </message>
        <message>
            <source>Try quillmark --help for more.</source>
            <translation>Mehr dazu: quillmark --help</translation>
        </message>
        <message>
            <source>no X server answers on DISPLAY=%1</source>
            <translation>kein X-Server antwortet auf DISPLAY=%1</translation>
        </message>
        <message>
            <source>no graphical session here (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session</source>
            <translation>hier läuft keine grafische Sitzung (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt); starten Sie Quillmark in einer Sitzung der Arbeitsumgebung</translation>
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation>%1 kann nicht gelesen werden: %2</translation>
        </message>
        <message>
            <source>one file at a time, not %1</source>
            <translation>nur eine Datei auf einmal, nicht %1</translation>
        </message>
        <message>
            <source>not an absolute path</source>
            <translation>kein absoluter Pfad</translation>
        </message>
        <message>
            <source>cannot be opened</source>
            <translation>lässt sich nicht öffnen</translation>
        </message>
        <message>
            <source>not a regular file</source>
            <translation>keine reguläre Datei</translation>
        </message>
        <message>
            <source>too large</source>
            <translation>zu groß</translation>
        </message>
        <message>
            <source>cannot be read</source>
            <translation>lässt sich nicht lesen</translation>
        </message>
    </context>
    <context>
        <name>quillmark-read</name>
        <message>
            <source>%1 has nothing to read</source>
            <translation>%1 enthält nichts zum Lesen</translation>
        </message>
        <message>
            <source>no terminal to read on (/dev/tty: %1); --explain and --json need none</source>
            <translation>kein Terminal zum Lesen (/dev/tty: %1); --explain und --json brauchen keines</translation>
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation>%1 kann nicht gelesen werden: %2</translation>
        </message>
        <message>
            <source>/dev/tty is not a terminal: %1</source>
            <translation>/dev/tty ist kein Terminal: %1</translation>
        </message>
        <message>
            <source>Try quillmark-read --help for more.</source>
            <translation>Mehr dazu: quillmark-read --help</translation>
        </message>
        <message>
            <source>standard input</source>
            <translation>die Standardeingabe</translation>
        </message>
        <message>
            <source>This file has no text to read</source>
            <translation>Diese Datei enthält keinen Text zum Lesen</translation>
        </message>
        <message>
            <source>usage: quillmark-read [FILE]
       quillmark-read --explain [READING OPTIONS] [FILE]
       quillmark-read --json [READING OPTIONS] [FILE]</source>
            <translation>Aufruf: quillmark-read [DATEI]
        quillmark-read --explain [LESEOPTIONEN] [DATEI]
        quillmark-read --json [LESEOPTIONEN] [DATEI]</translation>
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
            <translation>Liest DATEI, oder die Standardeingabe, wenn keine DATEI angegeben ist oder sie „-“
lautet: reinen Text (UTF-8, oder UTF-16 mit Byte-Order-Mark), Markdown (.md), HTML oder
XHTML, EPUB oder PDF. Die Überschriften, Absätze und Listeneinträge im Markup eines
Dokuments bestimmen seine Pausen.

Ohne --explain oder --json zeigt es den Text Wort für Wort (oder einige auf einmal) im
Terminal, den Fokusbuchstaben jeder Einblendung rot in derselben Spalte, mit den
Einstellungen von Quillmark ($XDG_CONFIG_HOME/quillmark/defaults.json). Tasten, vom
Terminal gelesen, auch wenn der Text aus der Standardeingabe kommt:
  Leertaste      anhalten oder abspielen; am Ende von vorn lesen
  Eingabetaste   von vorn lesen
  ←, →           zurück zum Anfang des Satzes oder weiter zum nächsten
  Shift+←, Shift+→   eine Einblendung zurück oder weiter
  (ein langer Text, erneut geöffnet, bietet das Weiterlesen an: Leertaste liest weiter,
  Eingabetaste beginnt von vorn)
  ↑, ↓           25 Wörter pro Minute schneller oder langsamer, in den Einstellungen
                 gespeichert
  Esc, q         schließen

  --explain      jeden Pausenkandidaten im Pausenplan des Textes: seinen Grund, was er
                 vorschlug und bekam oder warum er übergangen wurde; und das Pausenbudget
  --json         was die Lese-Engine aus dem Text macht, als JSON
  --help         diese Hilfe
  --version      die Version

Leseoptionen, für --explain und --json (die keine Einstellungen lesen, nur die
Standardwerte und diese):
  --wpm N                Geschwindigkeit in Wörtern pro Minute (zwischen 100 und 1000)
  --chunk-size N         Wörter pro Einblendung, 1 oder mehr
  --mode M               intelligente Pausen: off, light, balanced oder deep
  --pause-strength S     Pausen an Satzzeichen: light, normal oder strong

Exit-Status: 0, wenn fertig; 1, wenn die Eingabe kein Text ist (Binärdaten, UTF-16 ohne
Byte-Order-Mark), ein Dokument ist, das sich nicht lesen lässt (ein gesperrtes PDF, ein
beschädigtes oder zu großes Buch), nichts zum Lesen enthält oder kein Terminal da ist;
2 für eine Befehlszeile, die es nicht verwenden kann, oder eine Datei, die es nicht
lesen kann.</translation>
        </message>
        <message>
            <source>the reading's position cannot be kept: %1</source>
            <translation>die Leseposition kann nicht gespeichert werden: %1</translation>
        </message>
        <message>
            <source>%1 and %2 cannot be combined</source>
            <translation>%1 und %2 lassen sich nicht kombinieren</translation>
        </message>
        <message>
            <source>%1 needs a whole number</source>
            <translation>%1 braucht eine ganze Zahl</translation>
        </message>
        <message>
            <source>%1 needs a value</source>
            <translation>%1 braucht einen Wert</translation>
        </message>
        <message>
            <source>unknown option %1</source>
            <translation>unbekannte Option %1</translation>
        </message>
        <message>
            <source>only one file can be read</source>
            <translation>es kann nur eine Datei gelesen werden</translation>
        </message>
        <message>
            <source>%1 is for --json and --explain; the reader takes its settings from the preferences</source>
            <translation>%1 gilt nur für --json und --explain; das Lesen im Terminal folgt den gespeicherten Einstellungen</translation>
        </message>
    </context>
</TS>
