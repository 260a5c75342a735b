<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
    <context>
        <name>Hotkey</name>
        <message>
            <source>This desktop lets no program bind a hotkey: in its keyboard settings, bind a combination to the command %1</source>
            <translation>Este escritorio no deja que ningún programa asigne un atajo de teclado: en su configuración del teclado, asigne una combinación de teclas a la orden %1</translation>
        </message>
        <message>
            <source>This desktop lets no program bind a hotkey: in its keyboard settings, bind %1 to the command %2</source>
            <translation>Este escritorio no deja que ningún programa asigne un atajo de teclado: en su configuración del teclado, asigne %1 a la orden %2</translation>
        </message>
        <message>
            <source>In GNOME's keyboard shortcuts (Settings, Keyboard, Custom Shortcuts): %1 runs %2</source>
            <translation>En los atajos de teclado de GNOME (Configuración, Teclado, Atajos personalizados): %1 ejecuta %2</translation>
        </message>
        <message>
            <source>GNOME's keyboard shortcuts already bind %1 to "%2", and Quillmark leaves it. Choose another hotkey.</source>
            <translation>Los atajos de teclado de GNOME ya asignan %1 a «%2», y Quillmark lo deja así. Elija otro atajo de teclado.</translation>
        </message>
        <message>
            <source>GNOME lets no program bind a hotkey: in Settings, Keyboard, Custom Shortcuts, bind %1 to %2</source>
            <translation>GNOME no deja que ningún programa asigne un atajo de teclado: en Configuración, Teclado, Atajos personalizados, asigne %1 a %2</translation>
        </message>
        <message>
            <source>GNOME lets no program bind a hotkey: add %1 to its keyboard shortcuts, running %2</source>
            <translation>GNOME no deja que ningún programa asigne un atajo de teclado: añada %1 a sus atajos de teclado, para ejecutar %2</translation>
        </message>
        <message>
            <source>Add to GNOME's keyboard shortcuts</source>
            <translation>Añadir a los atajos de teclado de GNOME</translation>
        </message>
        <message>
            <source>Read the selected text</source>
            <translation>Leer el texto seleccionado</translation>
        </message>
        <message>
            <source>the desktop's GlobalShortcuts portal is missing or refused (%1)</source>
            <translation>el portal GlobalShortcuts del escritorio falta o se ha negado (%1)</translation>
        </message>
        <message>
            <source>the desktop's GlobalShortcuts portal gave no session (answer %1)</source>
            <translation>el portal GlobalShortcuts del escritorio no ha abierto ninguna sesión (respuesta %1)</translation>
        </message>
        <message>
            <source>Quillmark cannot bind a hotkey here: %1. Bind one in the desktop's keyboard settings to: quillmark --trigger</source>
            <translation>Quillmark no puede asignar un atajo de teclado aquí: %1. Asigne uno en la configuración del teclado del escritorio a: quillmark --trigger</translation>
        </message>
        <message>
            <source>Bound through the desktop's global shortcuts: change or remove it there too (System Settings, Shortcuts, Quillmark).</source>
            <translation>Asignado mediante los atajos globales del escritorio: cámbielo o quítelo también allí (Preferencias del sistema, Atajos, Quillmark).</translation>
        </message>
        <message>
            <source>Your sway configuration binds it: %1</source>
            <translation>Su configuración de sway lo asigna: %1</translation>
        </message>
        <message>
            <source>Your sway configuration already binds %1 (%2), and Quillmark leaves it. Choose another hotkey, or bind one yourself to: %3</source>
            <translation>Su configuración de sway ya asigna %1 (%2), y Quillmark lo deja así. Elija otro atajo de teclado, o asigne uno usted mismo a: %3</translation>
        </message>
        <message>
            <source>sway did not take the binding. Add this line to ~/.config/sway/config: %1</source>
            <translation>sway no ha aceptado el atajo. Añada esta línea a ~/.config/sway/config: %1</translation>
        </message>
        <message>
            <source>Bound for this session. To keep it, add this line to ~/.config/sway/config: %1</source>
            <translation>Asignado para esta sesión. Para conservarlo, añada esta línea a ~/.config/sway/config: %1</translation>
        </message>
    </context>
    <context>
        <name>Menu</name>
        <message>
            <source>All files</source>
            <translation>Todos los archivos</translation>
        </message>
        <message>
            <source>Documents</source>
            <translation>Documentos</translation>
        </message>
        <message>
            <source>Read file</source>
            <translation>Leer archivo</translation>
        </message>
        <message>
            <source>No recent files</source>
            <translation>No hay archivos recientes</translation>
        </message>
        <message>
            <source>Recent</source>
            <translation>Recientes</translation>
        </message>
        <message>
            <source>Read file…</source>
            <translation>Leer archivo…</translation>
        </message>
        <message>
            <source>Read selection</source>
            <translation>Leer la selección</translation>
        </message>
        <message>
            <source>Read clipboard</source>
            <translation>Leer el portapapeles</translation>
        </message>
        <message>
            <source>How Quillmark works…</source>
            <translation>Cómo funciona Quillmark…</translation>
        </message>
        <message>
            <source>Settings…</source>
            <translation>Configuración…</translation>
        </message>
        <message>
            <source>Check for updates…</source>
            <translation>Buscar actualizaciones…</translation>
        </message>
        <message>
            <source>Quit Quillmark</source>
            <translation>Salir de Quillmark</translation>
        </message>
    </context>
    <context>
        <name>Notice</name>
        <message>
            <source>This file cannot be opened</source>
            <translation>No se puede abrir este archivo</translation>
        </message>
        <message>
            <source>Select some text first</source>
            <translation>Seleccione primero un texto</translation>
        </message>
        <message>
            <source>Quillmark cannot read the selection on this desktop. Copy the text and choose “Read clipboard” in Quillmark’s menu.</source>
            <translation>Quillmark no puede leer la selección en este escritorio. Copie el texto y elija «Leer el portapapeles» en el menú de Quillmark.</translation>
        </message>
        <message>
            <source>Updates to Quillmark come with your package manager</source>
            <translation>Las actualizaciones de Quillmark llegan con su gestor de paquetes</translation>
        </message>
        <message>
            <source>Clipboard has no text to read</source>
            <translation>El portapapeles no contiene texto para leer</translation>
        </message>
        <message>
            <source>This text is too long to read</source>
            <translation>Este texto es demasiado largo para leerlo</translation>
        </message>
        <message>
            <source>Quillmark cannot use X11 here, so reading the selection will not work</source>
            <translation>Quillmark no puede usar X11 aquí, así que la lectura de la selección no funcionará</translation>
        </message>
        <message>
            <source>This file has no text to read</source>
            <translation>Este archivo no contiene texto que leer</translation>
        </message>
        <message>
            <source>This file is too large to read</source>
            <translation>Este archivo es demasiado grande para leerlo</translation>
        </message>
        <message>
            <source>This PDF is locked with a password</source>
            <translation>Este PDF está bloqueado con una contraseña</translation>
        </message>
        <message>
            <source>This book is damaged: part of it is missing</source>
            <translation>Este libro está dañado: falta una parte</translation>
        </message>
        <message>
            <source>This PDF is damaged and cannot be read</source>
            <translation>Este PDF está dañado y no se puede leer</translation>
        </message>
        <message>
            <source>Scripts in this page are not run</source>
            <translation>Los scripts de esta página no se ejecutan</translation>
        </message>
        <message>
            <source>This file is not UTF-8 text; characters it could not read show as �</source>
            <translation>Este archivo no es texto UTF-8; los caracteres que no se pudieron leer aparecen como �</translation>
        </message>
    </context>
    <context>
        <name>Notifications</name>
        <message>
            <source>Quillmark’s hotkey is taken</source>
            <translation>El atajo de teclado de Quillmark está ocupado</translation>
        </message>
        <message>
            <source>%1 is in use by another application. Choose another hotkey in Quillmark’s settings, or free it in the desktop’s keyboard settings.</source>
            <translation>%1 lo usa otra aplicación. Elija otro atajo de teclado en la configuración de Quillmark, o libérelo en la configuración del teclado del escritorio.</translation>
        </message>
        <message>
            <source>Open settings</source>
            <translation>Abrir la configuración</translation>
        </message>
    </context>
    <context>
        <name>Reader</name>
        <message>
            <source>Resume at %1 %</source>
            <translation>Continuar en el %1 %</translation>
        </message>
        <message>
            <source>%1 left</source>
            <translation>quedan %1</translation>
        </message>
        <message>
            <source>Replay from the start (Return, or space when finished)</source>
            <translation>Volver a leer desde el principio (Intro, o Espacio al terminar)</translation>
        </message>
        <message>
            <source>Previous sentence (←)</source>
            <translation>Frase anterior (←)</translation>
        </message>
        <message>
            <source>Pause / play (space)</source>
            <translation>Pausa / reanudar (Espacio)</translation>
        </message>
        <message>
            <source>Next sentence (→)</source>
            <translation>Frase siguiente (→)</translation>
        </message>
        <message>
            <source>Slower (↓)</source>
            <translation>Más despacio (↓)</translation>
        </message>
        <message>
            <source>Faster (↑)</source>
            <translation>Más rápido (↑)</translation>
        </message>
        <message>
            <source>space replay · ← back a sentence · esc close</source>
            <translation>Espacio releer · ← frase anterior · Esc cerrar</translation>
        </message>
        <message>
            <source>esc closes</source>
            <translation>Esc cierra</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Terminado</translation>
        </message>
        <message>
            <source>Reading</source>
            <translation>Leyendo</translation>
        </message>
        <message>
            <source>Paused</source>
            <translation>En pausa</translation>
        </message>
        <message>
            <source>%1 wpm · %2 effective</source>
            <translation>%1 ppm · %2 efectivas</translation>
        </message>
        <message numerus="yes">
            <source>%n words · %1 · %2 effective wpm</source>
            <translation>
                <numerusform>%n palabra · %1 · %2 ppm efectivas</numerusform>
                <numerusform>%n palabras · %1 · %2 ppm efectivas</numerusform>
            </translation>
        </message>
        <message>
            <source>↩ replay  ← prev  space pause  → next</source>
            <translation>↩ releer  ← ant.  Espacio pausa  → sig.</translation>
        </message>
        <message>
            <source>↩ replay  ← prev  space play   → next</source>
            <translation>↩ releer  ← ant.  Espacio leer   → sig.</translation>
        </message>
    </context>
    <context>
        <name>Settings</name>
        <message>
            <source>Longer words stay longer</source>
            <translation>Las palabras largas se muestran más tiempo</translation>
        </message>
        <message>
            <source>Speed</source>
            <translation>Velocidad</translation>
        </message>
        <message>
            <source>%1 wpm</source>
            <translation>%1 ppm</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Desactivadas</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Ligeras</translation>
        </message>
        <message>
            <source>Balanced</source>
            <translation>Equilibradas</translation>
        </message>
        <message>
            <source>Deep</source>
            <translation>Marcadas</translation>
        </message>
        <message>
            <source>Reading</source>
            <translation>Lectura</translation>
        </message>
        <message>
            <source>Words at a time</source>
            <translation>Palabras a la vez</translation>
        </message>
        <message>
            <source>Punctuation pauses</source>
            <translation>Pausas de puntuación</translation>
        </message>
        <message>
            <source>Normal</source>
            <translation>Medias</translation>
        </message>
        <message>
            <source>Strong</source>
            <translation>Fuertes</translation>
        </message>
        <message>
            <source>Smart Pauses</source>
            <translation>Pausas inteligentes</translation>
        </message>
        <message>
            <source>Ease in: start slower and reach full speed over 15 seconds</source>
            <translation>Inicio suave: empezar más despacio y alcanzar la velocidad completa en 15 segundos</translation>
        </message>
        <message>
            <source>Hotkey</source>
            <translation>Atajo de teclado</translation>
        </message>
        <message>
            <source>Read selection</source>
            <translation>Leer la selección</translation>
        </message>
        <message>
            <source>Select text in any app, then press the hotkey. Press it again, or Esc, to close.</source>
            <translation>Seleccione texto en cualquier aplicación y pulse el atajo de teclado. Púlselo de nuevo, o pulse Esc, para cerrar.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Opciones generales</translation>
        </message>
        <message>
            <source>Open Quillmark at login</source>
            <translation>Abrir Quillmark al iniciar sesión</translation>
        </message>
        <message>
            <source>How Quillmark works…</source>
            <translation>Cómo funciona Quillmark…</translation>
        </message>
        <message>
            <source>Quillmark Settings</source>
            <translation>Configuración de Quillmark</translation>
        </message>
        <message>
            <source>Press a shortcut…</source>
            <translation>Pulse una combinación…</translation>
        </message>
        <message>
            <source>Add Super, Ctrl or Alt to this key</source>
            <translation>Añada Super, Ctrl o Alt a esta tecla</translation>
        </message>
        <message>
            <source>This key cannot be used</source>
            <translation>Esta tecla no se puede usar</translation>
        </message>
        <message>
            <source>Record Shortcut</source>
            <translation>Grabar un atajo</translation>
        </message>
        <message>
            <source>%1 is in use by another application</source>
            <translation>%1 lo usa otra aplicación</translation>
        </message>
        <message>
            <source>%1 cannot be used on this desktop</source>
            <translation>%1 no se puede usar en este escritorio</translation>
        </message>
        <message>
            <source>Appearance</source>
            <translation>Apariencia</translation>
        </message>
        <message>
            <source>Panel colours</source>
            <translation>Colores del lector</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Oscuro</translation>
        </message>
        <message>
            <source>Light</source>
            <comment>panel colours</comment>
            <translation>Claro</translation>
        </message>
        <message>
            <source>High contrast</source>
            <translation>Alto contraste</translation>
        </message>
        <message>
            <source>Follow the desktop</source>
            <translation>Como el escritorio</translation>
        </message>
        <message>
            <source>Focus letter</source>
            <translation>Letra de enfoque</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>Rojo</translation>
        </message>
        <message>
            <source>Blue</source>
            <translation>Azul</translation>
        </message>
        <message>
            <source>Orange</source>
            <translation>Naranja</translation>
        </message>
        <message>
            <source>%1 %</source>
            <translation>%1 %</translation>
        </message>
        <message>
            <source>Text size</source>
            <translation>Tamaño del texto</translation>
        </message>
    </context>
    <context>
        <name>Tour</name>
        <message>
            <source>2. Press %1</source>
            <translation>2. Pulse %1</translation>
        </message>
        <message>
            <source>A floating reader appears and shows the text one word at a time. Your eye stays still; the words come to it. Press %1 again or Esc to close.</source>
            <translation>Aparece un lector flotante que muestra el texto palabra por palabra. Su mirada se queda quieta; las palabras vienen a ella. Pulse %1 de nuevo o Esc para cerrar.</translation>
        </message>
        <message>
            <source>2. Choose a hotkey</source>
            <translation>2. Elija un atajo de teclado</translation>
        </message>
        <message>
            <source>No hotkey set: choose one in Settings, under Hotkey. Until then, copy the text and choose “Read clipboard” in Quillmark’s menu. A floating reader appears and shows the text one word at a time. Press Esc to close.</source>
            <translation>No hay ningún atajo de teclado: elija uno en la configuración, en «Atajo de teclado». Mientras tanto, copie el texto y elija «Leer el portapapeles» en el menú de Quillmark. Aparece un lector flotante que muestra el texto palabra por palabra. Pulse Esc para cerrar.</translation>
        </message>
        <message>
            <source>1. Select text anywhere</source>
            <translation>1. Seleccione texto en cualquier lugar</translation>
        </message>
        <message>
            <source>A page in the web browser, a mail, a document, a chat. Quillmark reads whatever is selected in the app in front.</source>
            <translation>Una página en el navegador web, un correo, un documento, un chat. Quillmark lee lo que esté seleccionado en la aplicación en primer plano.</translation>
        </message>
        <message>
            <source>3. Steer with the keys or the buttons</source>
            <translation>3. Controle con las teclas o los botones</translation>
        </message>
        <message>
            <source>Space pauses. ← → jump a sentence. ↑ ↓ change speed. Return replays. Everything also has a button under the progress bar.</source>
            <translation>Espacio pausa. ← → saltan una frase. ↑ ↓ cambian la velocidad. Intro vuelve a leer. Todo tiene también un botón bajo la barra de progreso.</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>Atrás</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>Siguiente</translation>
        </message>
        <message>
            <source>Try it now with my clipboard</source>
            <translation>Probar ahora con mi portapapeles</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Listo</translation>
        </message>
        <message>
            <source>How Quillmark works</source>
            <translation>Cómo funciona Quillmark</translation>
        </message>
    </context>
    <context>
        <name>Updates</name>
        <message>
            <source>You're up to date.</source>
            <translation>Está al día.</translation>
        </message>
        <message>
            <source>Quillmark %1 is the newest version.</source>
            <translation>Quillmark %1 es la versión más reciente.</translation>
        </message>
        <message>
            <source>Quillmark %1 is available.</source>
            <translation>Quillmark %1 está disponible.</translation>
        </message>
        <message>
            <source>You have version %1. The download page opens in your browser.</source>
            <translation>Tiene la versión %1. La página de descarga se abre en su navegador.</translation>
        </message>
        <message>
            <source>The update information could not be verified.</source>
            <translation>No se pudo verificar la información de actualización.</translation>
        </message>
        <message>
            <source>The update information could not be read.</source>
            <translation>No se pudo leer la información de actualización.</translation>
        </message>
        <message>
            <source>Quillmark could not reach the update server.</source>
            <translation>Quillmark no pudo contactar con el servidor de actualizaciones.</translation>
        </message>
        <message>
            <source>Check your connection and try again later.</source>
            <translation>Compruebe su conexión e inténtelo más tarde.</translation>
        </message>
        <message>
            <source>Open Download Page</source>
            <translation>Abrir la página de descarga</translation>
        </message>
        <message>
            <source>Software Update</source>
            <translation>Actualización de software</translation>
        </message>
        <message>
            <source>Checking for updates…</source>
            <translation>Buscando actualizaciones…</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>Más tarde</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>quillmark</name>
        <message>
            <source>usage: quillmark [--help | --version | --trigger | FILE]</source>
            <translation>uso: quillmark [--help | --version | --trigger | ARCHIVO]</translation>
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
            <translation>Quillmark, un lector rápido en la bandeja del escritorio: seleccione texto en cualquier
aplicación y pulse el atajo de teclado (Super+Shift+R, salvo que lo cambie en la
configuración) para leerlo palabra por palabra. Si vuelve a iniciar quillmark mientras
se ejecuta, se abre su configuración.

  --help       esta ayuda
  --version    la versión
  --trigger    pide al Quillmark en ejecución que lea la selección (para un atajo de
               teclado propio del escritorio, en Wayland)
  ARCHIVO      lee el documento ARCHIVO (texto, Markdown, HTML, EPUB o PDF), en el
               Quillmark en ejecución si hay uno

Las preferencias se guardan en $XDG_CONFIG_HOME/quillmark/defaults.json; consulte
quillmark(1).</translation>
        </message>
        <message>
            <source>cannot read the selection: %1</source>
            <translation>no se puede leer la selección: %1</translation>
        </message>
        <message>
            <source>unknown option %1</source>
            <translation>opción desconocida %1</translation>
        </message>
        <message>
            <source>Try quillmark --help for more.</source>
            <translation>Más información: quillmark --help</translation>
        </message>
        <message>
            <source>no X server answers on DISPLAY=%1</source>
            <translation>ningún servidor X responde en DISPLAY=%1</translation>
        </message>
        <message>
            <source>no graphical session here (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session</source>
            <translation>no hay ninguna sesión gráfica aquí (no está definida ni DISPLAY ni WAYLAND_DISPLAY); inícielo desde una sesión de escritorio</translation>
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation>no se puede leer %1: %2</translation>
        </message>
        <message>
            <source>one file at a time, not %1</source>
            <translation>un solo archivo a la vez, no %1</translation>
        </message>
        <message>
            <source>not an absolute path</source>
            <translation>no es una ruta absoluta</translation>
        </message>
        <message>
            <source>cannot be opened</source>
            <translation>no se puede abrir</translation>
        </message>
        <message>
            <source>not a regular file</source>
            <translation>no es un archivo normal</translation>
        </message>
        <message>
            <source>too large</source>
            <translation>demasiado grande</translation>
        </message>
        <message>
            <source>cannot be read</source>
            <translation>no se puede leer</translation>
        </message>
    </context>
    <context>
        <name>quillmark-read</name>
        <message>
            <source>%1 has nothing to read</source>
            <translation>%1 no contiene nada que leer</translation>
        </message>
        <message>
            <source>no terminal to read on (/dev/tty: %1); --explain and --json need none</source>
            <translation>no hay terminal en el que leer (/dev/tty: %1); --explain y --json no lo necesitan</translation>
        </message>
        <message>
            <source>cannot read %1: %2</source>
            <translation>no se puede leer %1: %2</translation>
        </message>
        <message>
            <source>/dev/tty is not a terminal: %1</source>
            <translation>/dev/tty no es un terminal: %1</translation>
        </message>
        <message>
            <source>Try quillmark-read --help for more.</source>
            <translation>Más información: quillmark-read --help</translation>
        </message>
        <message>
            <source>standard input</source>
            <translation>la entrada estándar</translation>
        </message>
        <message>
            <source>This file has no text to read</source>
            <translation>Este archivo no contiene texto que leer</translation>
        </message>
        <message>
            <source>usage: quillmark-read [FILE]
       quillmark-read --explain [READING OPTIONS] [FILE]
       quillmark-read --json [READING OPTIONS] [FILE]</source>
            <translation>uso: quillmark-read [ARCHIVO]
     quillmark-read --explain [OPCIONES DE LECTURA] [ARCHIVO]
     quillmark-read --json [OPCIONES DE LECTURA] [ARCHIVO]</translation>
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
            <translation>Lee ARCHIVO, o la entrada estándar si no hay ARCHIVO o es «-»: texto plano (UTF-8, o
UTF-16 con marca de orden de bytes), Markdown (.md), HTML o XHTML, EPUB o PDF. Los
encabezados, párrafos y elementos de lista del marcado de un documento guían sus pausas.

Sin --explain ni --json, muestra el texto palabra por palabra (o unas pocas a la vez) en
el terminal, la letra de enfoque de cada fragmento en rojo en una misma columna, con los
ajustes de las preferencias de Quillmark ($XDG_CONFIG_HOME/quillmark/defaults.json).
Teclas, leídas del terminal también cuando el texto llega por la entrada estándar:
  Espacio        pausa o reanudar; volver a leer al terminar
  Intro          volver a leer desde el principio
  ←, →           volver al inicio de la frase, o pasar a la siguiente
  Shift+←, Shift+→   retroceder o avanzar un fragmento
  (una lectura larga abierta de nuevo ofrece continuar: Espacio continúa, Intro empieza
  de nuevo)
  ↑, ↓           25 palabras por minuto más rápido o más lento, guardado en las
                 preferencias
  Esc, q         cerrar

  --explain      cada pausa candidata del plan de pausas de la lectura: su motivo, qué
                 propuso y qué se le concedió, o por qué se omitió; y el presupuesto de
                 pausas
  --json         lo que el motor de lectura hace con el texto, como JSON
  --help         esta ayuda
  --version      la versión

Opciones de lectura, para --explain y --json (que no leen preferencias, solo los
valores predeterminados y estas):
  --wpm N                velocidad, en palabras por minuto (entre 100 y 1000)
  --chunk-size N         palabras por fragmento, 1 o más
  --mode M               pausas inteligentes: off, light, balanced o deep
  --pause-strength S     pausas de puntuación: light, normal o strong

Estado de salida: 0 al terminar; 1 si la entrada no es texto (datos binarios, UTF-16 sin
marca de orden de bytes), es un documento que no se puede leer (un PDF bloqueado, un
libro dañado o demasiado grande), no tiene nada que leer o no hay terminal; 2 para una
línea de órdenes que no puede usar o un archivo que no puede leer.</translation>
        </message>
        <message>
            <source>the reading's position cannot be kept: %1</source>
            <translation>no se puede guardar la posición de lectura: %1</translation>
        </message>
        <message>
            <source>%1 and %2 cannot be combined</source>
            <translation>%1 y %2 no se pueden combinar</translation>
        </message>
        <message>
            <source>%1 needs a whole number</source>
            <translation>%1 necesita un número entero</translation>
        </message>
        <message>
            <source>%1 needs a value</source>
            <translation>%1 necesita un valor</translation>
        </message>
        <message>
            <source>unknown option %1</source>
            <translation>opción desconocida %1</translation>
        </message>
        <message>
            <source>only one file can be read</source>
            <translation>solo se puede leer un archivo</translation>
        </message>
        <message>
            <source>%1 is for --json and --explain; the reader takes its settings from the preferences</source>
            <translation>%1 es para --json y --explain; el lector toma sus ajustes de las preferencias</translation>
        </message>
    </context>
</TS>
