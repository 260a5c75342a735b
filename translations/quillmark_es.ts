<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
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
    </context>
</TS>
