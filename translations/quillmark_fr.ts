<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>Hotkey</name>
        <message>
            <source>This desktop lets no program bind a hotkey: in its keyboard settings, bind a combination to the command %1</source>
            <translation>Ce bureau ne permet à aucun programme de définir un raccourci clavier : dans ses paramètres du clavier, associez une combinaison de touches à la commande %1</translation>
        </message>
        <message>
            <source>This desktop lets no program bind a hotkey: in its keyboard settings, bind %1 to the command %2</source>
            <translation>Ce bureau ne permet à aucun programme de définir un raccourci clavier : dans ses paramètres du clavier, associez %1 à la commande %2</translation>
        </message>
        <message>
            <source>In GNOME's keyboard shortcuts (Settings, Keyboard, Custom Shortcuts): %1 runs %2</source>
            <translation>Dans les raccourcis clavier de GNOME (Paramètres, Clavier, Raccourcis personnalisés) : %1 lance %2</translation>
        </message>
        <message>
            <source>GNOME's keyboard shortcuts already bind %1 to "%2", and Quillmark leaves it. Choose another hotkey.</source>
            <translation>Les raccourcis clavier de GNOME associent déjà %1 à « %2 », et Quillmark n’y touche pas. Choisissez un autre raccourci clavier.</translation>
        </message>
        <message>
            <source>GNOME lets no program bind a hotkey: in Settings, Keyboard, Custom Shortcuts, bind %1 to %2</source>
            <translation>GNOME ne permet à aucun programme de définir un raccourci clavier : dans Paramètres, Clavier, Raccourcis personnalisés, associez %1 à %2</translation>
        </message>
        <message>
            <source>GNOME lets no program bind a hotkey: add %1 to its keyboard shortcuts, running %2</source>
            <translation>GNOME ne permet à aucun programme de définir un raccourci clavier : ajoutez %1 à ses raccourcis clavier, pour lancer %2</translation>
        </message>
        <message>
            <source>Add to GNOME's keyboard shortcuts</source>
            <translation>Ajouter aux raccourcis clavier de GNOME</translation>
        </message>
        <message>
            <source>Read the selected text</source>
            <translation>Lire le texte sélectionné</translation>
        </message>
        <message>
            <source>the desktop's GlobalShortcuts portal is missing or refused (%1)</source>
            <translation>le portail GlobalShortcuts du bureau est absent ou a refusé (%1)</translation>
        </message>
        <message>
            <source>the desktop's GlobalShortcuts portal gave no session (answer %1)</source>
            <translation>le portail GlobalShortcuts du bureau n’a ouvert aucune session (réponse %1)</translation>
        </message>
        <message>
            <source>Quillmark cannot bind a hotkey here: %1. Bind one in the desktop's keyboard settings to: quillmark --trigger</source>
            <translation>Quillmark ne peut pas définir de raccourci clavier ici : %1. Associez-en un, dans les paramètres du clavier du bureau, à : quillmark --trigger</translation>
        </message>
        <message>
            <source>Bound through the desktop's global shortcuts: change or remove it there too (System Settings, Shortcuts, Quillmark).</source>
            <translation>Défini par les raccourcis globaux du bureau : modifiez-le ou supprimez-le aussi là-bas (Configuration du système, Raccourcis, Quillmark).</translation>
        </message>
        <message>
            <source>Your sway configuration binds it: %1</source>
            <translation>Votre configuration de sway le définit : %1</translation>
        </message>
        <message>
            <source>Your sway configuration already binds %1 (%2), and Quillmark leaves it. Choose another hotkey, or bind one yourself to: %3</source>
            <translation>Votre configuration de sway définit déjà %1 (%2), et Quillmark n’y touche pas. Choisissez un autre raccourci clavier, ou associez-en un vous-même à : %3</translation>
        </message>
        <message>
            <source>sway did not take the binding. Add this line to ~/.config/sway/config: %1</source>
            <translation>sway n’a pas accepté le raccourci. Ajoutez cette ligne à ~/.config/sway/config : %1</translation>
        </message>
        <message>
            <source>Bound for this session. To keep it, add this line to ~/.config/sway/config: %1</source>
            <translation>Défini pour cette session. Pour le garder, ajoutez cette ligne à ~/.config/sway/config : %1</translation>
        </message>
    </context>
    <context>
        <name>Menu</name>
        <message>
            <source>All files</source>
            <translation>Tous les fichiers</translation>
        </message>
        <message>
            <source>Documents</source>
            <translation>Documents lisibles</translation>
        </message>
        <message>
            <source>Read file</source>
            <translation>Lire un fichier</translation>
        </message>
        <message>
            <source>No recent files</source>
            <translation>Aucun fichier récent</translation>
        </message>
        <message>
            <source>Recent</source>
            <translation>Récents</translation>
        </message>
        <message>
            <source>Read file…</source>
            <translation>Lire un fichier…</translation>
        </message>
        <message>
            <source>Read selection</source>
            <translation>Lire la sélection</translation>
        </message>
        <message>
            <source>Read clipboard</source>
            <translation>Lire le presse-papiers</translation>
        </message>
        <message>
            <source>How Quillmark works…</source>
            <translation>Comment fonctionne Quillmark…</translation>
        </message>
        <message>
            <source>Settings…</source>
            <translation>Paramètres…</translation>
        </message>
        <message>
            <source>Check for updates…</source>
            <translation>Rechercher des mises à jour…</translation>
        </message>
        <message>
            <source>Quit Quillmark</source>
            <translation>Quitter Quillmark</translation>
        </message>
    </context>
    <context>
        <name>Notice</name>
        <message>
            <source>This file cannot be opened</source>
            <translation>Ce fichier ne peut pas être ouvert</translation>
        </message>
        <message>
            <source>Select some text first</source>
            <translation>Sélectionnez d’abord du texte</translation>
        </message>
        <message>
            <source>Quillmark cannot read the selection on this desktop. Copy the text and choose “Read clipboard” in Quillmark’s menu.</source>
            <translation>Quillmark ne peut pas lire la sélection sur ce bureau. Copiez le texte et choisissez « Lire le presse-papiers » dans le menu de Quillmark.</translation>
        </message>
        <message>
            <source>Updates to Quillmark come with your package manager</source>
            <translation>Les mises à jour de Quillmark arrivent par votre gestionnaire de paquets</translation>
        </message>
        <message>
            <source>Clipboard has no text to read</source>
            <translation>Le presse-papiers ne contient aucun texte à lire</translation>
        </message>
        <message>
            <source>This text is too long to read</source>
            <translation>Ce texte est trop long pour être lu</translation>
        </message>
        <message>
            <source>Quillmark cannot use X11 here, so reading the selection will not work</source>
            <translation>Quillmark ne peut pas utiliser X11 ici : la lecture de la sélection ne fonctionnera pas</translation>
        </message>
        <message>
            <source>This file has no text to read</source>
            <translation>Ce fichier ne contient aucun texte à lire</translation>
        </message>
        <message>
            <source>This file is too large to read</source>
            <translation>Ce fichier est trop volumineux pour être lu</translation>
        </message>
        <message>
            <source>This PDF is locked with a password</source>
            <translation>Ce PDF est verrouillé par un mot de passe</translation>
        </message>
        <message>
            <source>This book is damaged: part of it is missing</source>
            <translation>Ce livre est endommagé : une partie manque</translation>
        </message>
        <message>
            <source>This PDF is damaged and cannot be read</source>
            <translation>Ce PDF est endommagé et ne peut pas être lu</translation>
        </message>
        <message>
            <source>Scripts in this page are not run</source>
            <translation>Les scripts de cette page ne sont pas exécutés</translation>
        </message>
        <message>
            <source>This file is not UTF-8 text; characters it could not read show as �</source>
            <translation>Ce fichier n’est pas du texte UTF-8 ; les caractères illisibles s’affichent comme �</translation>
        </message>
    </context>
    <context>
        <name>Notifications</name>
        <message>
            <source>Quillmark’s hotkey is taken</source>
            <translation>Le raccourci clavier de Quillmark est déjà pris</translation>
        </message>
        <message>
            <source>%1 is in use by another application. Choose another hotkey in Quillmark’s settings, or free it in the desktop’s keyboard settings.</source>
            <translation>%1 est utilisé par une autre application. Choisissez un autre raccourci clavier dans les paramètres de Quillmark, ou libérez-le dans les paramètres du clavier du bureau.</translation>
        </message>
        <message>
            <source>Open settings</source>
            <translation>Ouvrir les paramètres</translation>
        </message>
    </context>
    <context>
        <name>Reader</name>
        <message>
            <source>Resume at %1 %</source>
            <translation>Reprendre à %1 %</translation>
        </message>
        <message>
            <source>%1 left</source>
            <translation>reste %1</translation>
        </message>
        <message>
            <source>Replay from the start (Return, or space when finished)</source>
            <translation>Relire depuis le début (Entrée, ou Espace à la fin)</translation>
        </message>
        <message>
            <source>Previous sentence (←)</source>
            <translation>Phrase précédente (←)</translation>
        </message>
        <message>
            <source>Pause / play (space)</source>
            <translation>Pause / lecture (Espace)</translation>
        </message>
        <message>
            <source>Next sentence (→)</source>
            <translation>Phrase suivante (→)</translation>
        </message>
        <message>
            <source>Slower (↓)</source>
            <translation>Plus lent (↓)</translation>
        </message>
        <message>
            <source>Faster (↑)</source>
            <translation>Plus rapide (↑)</translation>
        </message>
        <message>
            <source>space replay · ← back a sentence · esc close</source>
            <translation>Espace relire · ← phrase précédente · Échap fermer</translation>
        </message>
        <message>
            <source>esc closes</source>
            <translation>Échap ferme</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Terminé</translation>
        </message>
        <message>
            <source>Reading</source>
            <translation>Lecture</translation>
        </message>
        <message>
            <source>Paused</source>
            <translation>En pause</translation>
        </message>
        <message>
            <source>%1 wpm · %2 effective</source>
            <translation>%1 mots/min · %2 effectifs</translation>
        </message>
        <message numerus="yes">
            <source>%n words · %1 · %2 effective wpm</source>
            <translation>
                <numerusform>%n mot · %1 · %2 mots/min effectifs</numerusform>
                <numerusform>%n mots · %1 · %2 mots/min effectifs</numerusform>
            </translation>
        </message>
        <message>
            <source>↩ replay  ← prev  space pause  → next</source>
            <translation>↩ relire  ← préc.  Espace pause  → suiv.</translation>
        </message>
        <message>
            <source>↩ replay  ← prev  space play   → next</source>
            <translation>↩ relire  ← préc.  Espace lire   → suiv.</translation>
        </message>
    </context>
    <context>
        <name>Settings</name>
        <message>
            <source>Longer words stay longer</source>
            <translation>Les mots longs restent plus longtemps</translation>
        </message>
        <message>
            <source>Speed</source>
            <translation>Vitesse</translation>
        </message>
        <message>
            <source>%1 wpm</source>
            <translation>%1 mots/min</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Désactivées</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Légères</translation>
        </message>
        <message>
            <source>Balanced</source>
            <translation>Équilibrées</translation>
        </message>
        <message>
            <source>Deep</source>
            <translation>Marquées</translation>
        </message>
        <message>
            <source>Reading</source>
            <translation>Lecture</translation>
        </message>
        <message>
            <source>Words at a time</source>
            <translation>Mots à la fois</translation>
        </message>
        <message>
            <source>Punctuation pauses</source>
            <translation>Pauses de ponctuation</translation>
        </message>
        <message>
            <source>Normal</source>
            <translation>Moyennes</translation>
        </message>
        <message>
            <source>Strong</source>
            <translation>Fortes</translation>
        </message>
        <message>
            <source>Smart Pauses</source>
            <translation>Pauses intelligentes</translation>
        </message>
        <message>
            <source>Ease in: start slower and reach full speed over 15 seconds</source>
            <translation>Démarrage en douceur : commencer plus lentement et atteindre la pleine vitesse en 15 secondes</translation>
        </message>
        <message>
            <source>Hotkey</source>
            <translation>Raccourci clavier</translation>
        </message>
        <message>
            <source>Read selection</source>
            <translation>Lire la sélection</translation>
        </message>
        <message>
            <source>Select text in any app, then press the hotkey. Press it again, or Esc, to close.</source>
            <translation>Sélectionnez du texte dans n’importe quelle application, puis appuyez sur le raccourci clavier. Appuyez de nouveau dessus, ou sur Échap, pour fermer.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Général</translation>
        </message>
        <message>
            <source>Open Quillmark at login</source>
            <translation>Ouvrir Quillmark à la connexion</translation>
        </message>
        <message>
            <source>How Quillmark works…</source>
            <translation>Comment fonctionne Quillmark…</translation>
        </message>
        <message>
            <source>Quillmark Settings</source>
            <translation>Paramètres de Quillmark</translation>
        </message>
        <message>
            <source>Press a shortcut…</source>
            <translation>Appuyez sur une combinaison…</translation>
        </message>
        <message>
            <source>Add Super, Ctrl or Alt to this key</source>
            <translation>Ajoutez Super, Ctrl ou Alt à cette touche</translation>
        </message>
        <message>
            <source>This key cannot be used</source>
            <translation>Cette touche ne peut pas être utilisée</translation>
        </message>
        <message>
            <source>Record Shortcut</source>
            <translation>Enregistrer un raccourci</translation>
        </message>
        <message>
            <source>%1 is in use by another application</source>
            <translation>%1 est utilisé par une autre application</translation>
        </message>
        <message>
            <source>%1 cannot be used on this desktop</source>
            <translation>%1 ne peut pas être utilisé sur ce bureau</translation>
        </message>
        <message>
            <source>Appearance</source>
            <translation>Apparence</translation>
        </message>
        <message>
            <source>Panel colours</source>
            <translation>Couleurs du lecteur</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Sombre</translation>
        </message>
        <message>
            <source>Light</source>
            <comment>panel colours</comment>
            <translation>Clair</translation>
        </message>
        <message>
            <source>High contrast</source>
            <translation>Contraste élevé</translation>
        </message>
        <message>
            <source>Follow the desktop</source>
            <translation>Comme le bureau</translation>
        </message>
        <message>
            <source>Focus letter</source>
            <translation>Lettre de fixation</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>Rouge</translation>
        </message>
        <message>
            <source>Blue</source>
            <translation>Bleu</translation>
        </message>
        <message>
            <source>Orange</source>
            <translation>Orange</translation>
        </message>
        <message>
            <source>%1 %</source>
            <translation>%1 %</translation>
        </message>
        <message>
            <source>Text size</source>
            <translation>Taille du texte</translation>
        </message>
    </context>
    <context>
        <name>Tour</name>
        <message>
            <source>2. Press %1</source>
            <translation>2. Appuyez sur %1</translation>
        </message>
        <message>
            <source>A floating reader appears and shows the text one word at a time. Your eye stays still; the words come to it. Press %1 again or Esc to close.</source>
            <translation>Un lecteur flottant apparaît et affiche le texte mot par mot. Votre regard reste immobile ; ce sont les mots qui viennent à lui. Appuyez de nouveau sur %1 ou sur Échap pour fermer.</translation>
        </message>
        <message>
            <source>2. Choose a hotkey</source>
            <translation>2. Choisissez un raccourci clavier</translation>
        </message>
        <message>
            <source>No hotkey set: choose one in Settings, under Hotkey. Until then, copy the text and choose “Read clipboard” in Quillmark’s menu. A floating reader appears and shows the text one word at a time. Press Esc to close.</source>
            <translation>Aucun raccourci clavier défini : choisissez-en un dans les paramètres, sous « Raccourci clavier ». D’ici là, copiez le texte et choisissez « Lire le presse-papiers » dans le menu de Quillmark. Un lecteur flottant apparaît et affiche le texte mot par mot. Appuyez sur Échap pour fermer.</translation>
        </message>
        <message>
            <source>1. Select text anywhere</source>
            <translation>1. Sélectionnez du texte n’importe où</translation>
        </message>
        <message>
            <source>A page in the web browser, a mail, a document, a chat. Quillmark reads whatever is selected in the app in front.</source>
            <translation>Une page dans le navigateur web, un courriel, un document, une discussion. Quillmark lit ce qui est sélectionné dans l’application au premier plan.</translation>
        </message>
        <message>
            <source>3. Steer with the keys or the buttons</source>
            <translation>3. Pilotez avec les touches ou les boutons</translation>
        </message>
        <message>
            <source>Space pauses. ← → jump a sentence. ↑ ↓ change speed. Return replays. Everything also has a button under the progress bar.</source>
            <translation>Espace met en pause. ← → sautent d’une phrase. ↑ ↓ changent la vitesse. Entrée relit. Tout a aussi un bouton sous la barre de progression.</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>Précédent</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>Suivant</translation>
        </message>
        <message>
            <source>Try it now with my clipboard</source>
            <translation>Essayer maintenant avec mon presse-papiers</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Terminé</translation>
        </message>
        <message>
            <source>How Quillmark works</source>
            <translation>Comment fonctionne Quillmark</translation>
        </message>
    </context>
    <context>
        <name>Updates</name>
        <message>
            <source>You're up to date.</source>
            <translation>Vous êtes à jour.</translation>
        </message>
        <message>
            <source>Quillmark %1 is the newest version.</source>
            <translation>Quillmark %1 est la version la plus récente.</translation>
        </message>
        <message>
            <source>Quillmark %1 is available.</source>
            <translation>Quillmark %1 est disponible.</translation>
        </message>
        <message>
            <source>You have version %1. The download page opens in your browser.</source>
            <translation>Vous avez la version %1. La page de téléchargement s’ouvre dans votre navigateur.</translation>
        </message>
        <message>
            <source>The update information could not be verified.</source>
            <translation>Les informations de mise à jour n’ont pas pu être vérifiées.</translation>
        </message>
        <message>
            <source>The update information could not be read.</source>
            <translation>Les informations de mise à jour n’ont pas pu être lues.</translation>
        </message>
        <message>
            <source>Quillmark could not reach the update server.</source>
            <translation>Quillmark n’a pas pu joindre le serveur de mises à jour.</translation>
        </message>
        <message>
            <source>Check your connection and try again later.</source>
            <translation>Vérifiez votre connexion et réessayez plus tard.</translation>
        </message>
        <message>
            <source>Open Download Page</source>
            <translation>Ouvrir la page de téléchargement</translation>
        </message>
        <message>
            <source>Software Update</source>
            <translation>Mise à jour du logiciel</translation>
        </message>
        <message>
            <source>Checking for updates…</source>
            <translation>Recherche de mises à jour…</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>Plus tard</translation>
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
            <translation>usage : quillmark [--help | --version | --trigger | FICHIER]</translation>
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
            <translation>Quillmark, un outil de lecture rapide dans la zone de notification du bureau :
sélectionnez du texte dans n’importe quelle application et appuyez sur le raccourci
clavier (Super+Shift+R, sauf si vous l’avez changé dans les paramètres) pour le lire mot
par mot. Relancer quillmark pendant qu’il tourne ouvre ses paramètres.

  --help       cette aide
  --version    la version
  --trigger    demande au Quillmark en cours d’exécution de lire la sélection (pour un
               raccourci clavier propre au bureau, sous Wayland)
  FICHIER      lit le document FICHIER (texte, Markdown, HTML, EPUB ou PDF), dans le
               Quillmark en cours d’exécution s’il y en a un

Les préférences se trouvent dans $XDG_CONFIG_HOME/quillmark/defaults.json ; voir
quillmark(1).</translation>
        </message>
        <message>
            <source>cannot read the selection: %1</source>
            <translation>impossible de lire la sélection : %1</translation>
        </message>
        <message>
            <source>unknown option %1</source>
            <translation>option inconnue %1</translation>
        </message>
        <message>
            <source>Try quillmark --help for more.</source>
            <translation>Pour en savoir plus : quillmark --help</translation>
        </message>
        <message>
            <source>no X server answers on DISPLAY=%1</source>
            <translation>aucun serveur X ne répond sur DISPLAY=%1</translation>
        </message>
        <message>
            <source>no graphical session here (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session</source>
            <translation>aucune session graphique ici (ni DISPLAY ni WAYLAND_DISPLAY n’est défini) ; lancez-le depuis une session de bureau</translation>
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation>impossible de lire %1 : %2</translation>
        </message>
        <message>
            <source>one file at a time, not %1</source>
            <translation>un seul fichier à la fois, pas %1</translation>
        </message>
        <message>
            <source>not an absolute path</source>
            <translation>pas un chemin absolu</translation>
        </message>
        <message>
            <source>cannot be opened</source>
            <translation>impossible à ouvrir</translation>
        </message>
        <message>
            <source>not a regular file</source>
            <translation>pas un fichier ordinaire</translation>
        </message>
        <message>
            <source>too large</source>
            <translation>trop volumineux</translation>
        </message>
        <message>
            <source>cannot be read</source>
            <translation>illisible</translation>
        </message>
    </context>
    <context>
        <name>quillmark-read</name>
        <message>
            <source>%1 has nothing to read</source>
            <translation>%1 ne contient rien à lire</translation>
        </message>
        <message>
            <source>no terminal to read on (/dev/tty: %1); --explain and --json need none</source>
            <translation>aucun terminal où lire (/dev/tty : %1) ; --explain et --json n’en ont pas besoin</translation>
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation>impossible de lire %1 : %2</translation>
        </message>
        <message>
            <source>/dev/tty is not a terminal: %1</source>
            <translation>/dev/tty n’est pas un terminal : %1</translation>
        </message>
        <message>
            <source>Try quillmark-read --help for more.</source>
            <translation>Pour en savoir plus : quillmark-read --help</translation>
        </message>
        <message>
            <source>standard input</source>
            <translation>l’entrée standard</translation>
        </message>
        <message>
            <source>This file has no text to read</source>
            <translation>Ce fichier ne contient aucun texte à lire</translation>
        </message>
        <message>
            <source>usage: quillmark-read [FILE]
       quillmark-read --explain [READING OPTIONS] [FILE]
       quillmark-read --json [READING OPTIONS] [FILE]</source>
            <translation>usage : quillmark-read [FICHIER]
        quillmark-read --explain [OPTIONS DE LECTURE] [FICHIER]
        quillmark-read --json [OPTIONS DE LECTURE] [FICHIER]</translation>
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
            <translation>Lit FICHIER, ou l’entrée standard s’il n’y a pas de FICHIER ou s’il vaut « - » : texte
brut (UTF-8, ou UTF-16 avec indicateur d’ordre des octets), Markdown (.md), HTML ou
XHTML, EPUB ou PDF. Les titres, paragraphes et éléments de liste du balisage d’un
document guident ses pauses.

Sans --explain ni --json, affiche le texte mot par mot (ou quelques mots à la fois) dans
le terminal, la lettre de fixation de chaque affichage en rouge sur une même colonne,
avec les réglages des préférences de Quillmark ($XDG_CONFIG_HOME/quillmark/defaults.json).
Touches, lues depuis le terminal même quand le texte vient de l’entrée standard :
  Espace         pause ou lecture ; relire une fois la lecture terminée
  Entrée         relire depuis le début
  ←, →           revenir au début de la phrase, ou passer à la suivante
  Shift+←, Shift+→   reculer ou avancer d’un affichage
  (une longue lecture rouverte propose de reprendre : Espace reprend, Entrée recommence)
  ↑, ↓           25 mots par minute plus vite ou plus lentement, gardé dans les
                 préférences
  Échap, q       fermer

  --explain      chaque pause candidate du plan de pauses de la lecture : sa raison, ce
                 qu’elle proposait et ce qui lui a été accordé, ou pourquoi elle a été
                 écartée ; et le budget de pauses
  --json         ce que le moteur de lecture tire du texte, en JSON
  --help         cette aide
  --version      la version

Options de lecture, pour --explain et --json (qui ne lisent aucune préférence, seulement
les valeurs par défaut et celles-ci) :
  --wpm N                vitesse, en mots par minute (maintenue entre 100 et 1000)
  --chunk-size N         mots par affichage, 1 ou plus
  --mode M               pauses intelligentes : off, light, balanced ou deep
  --pause-strength S     pauses de ponctuation : light, normal ou strong

Code de sortie : 0 une fois terminé ; 1 si l’entrée n’est pas du texte (données
binaires, UTF-16 sans indicateur d’ordre des octets), est un document illisible (un PDF
verrouillé, un livre endommagé ou trop volumineux), n’a rien à lire ou s’il n’y a pas de
terminal ; 2 pour une ligne de commande inutilisable ou un fichier illisible.</translation>
        </message>
        <message>
            <source>the reading's position cannot be kept: %1</source>
            <translation>la position de lecture ne peut pas être conservée : %1</translation>
        </message>
        <message>
            <source>%1 and %2 cannot be combined</source>
            <translation>%1 et %2 ne peuvent pas être combinés</translation>
        </message>
        <message>
            <source>%1 needs a whole number</source>
            <translation>%1 attend un nombre entier</translation>
        </message>
        <message>
            <source>%1 needs a value</source>
            <translation>%1 attend une valeur</translation>
        </message>
        <message>
            <source>unknown option %1</source>
            <translation>option inconnue %1</translation>
        </message>
        <message>
            <source>only one file can be read</source>
            <translation>un seul fichier peut être lu</translation>
        </message>
        <message>
            <source>%1 is for --json and --explain; the reader takes its settings from the preferences</source>
            <translation>%1 est réservé à --json et --explain ; le lecteur prend ses réglages dans les préférences</translation>
        </message>
    </context>
</TS>
