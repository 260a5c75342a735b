<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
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
    </context>
</TS>
