<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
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
    </context>
</TS>
