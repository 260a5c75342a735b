#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR, under the prefix /usr and under another prefix, and
# checks the tree as desktops read it: exactly the expected files (the translation catalogues
# among them), the desktop entry and the
# AppStream metainfo through their validators, every icon size, the man pages, and the programs
# starting from there, quillmark finding its clipboard keeper. Usage: check-install-tree.sh
# BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh"

build=$1
require_tools cmake desktop-file-validate appstreamcli groff Xvfb

work=$(mktemp -d)
app_pid=
xvfb_pid=
trap 'stop_process "$app_pid"; stop_process "$xvfb_pid"; rm -rf "$work"' EXIT

icon_sizes=(16 22 24 32 48 64 128 256)
expected_files() {
    printf '%s\n' \
        bin/quillmark \
        bin/quillmark-read \
        libexec/quillmark/quillmark-clipboard-keeper \
        share/applications/quillmark.desktop \
        share/doc/quillmark/copyright \
        share/icons/hicolor/scalable/apps/quillmark.svg \
        share/man/man1/quillmark-read.1 \
        share/man/man1/quillmark.1 \
        share/metainfo/org.quillmark.Quillmark.metainfo.xml
    local size language
    for language in de en es fr; do
        echo "share/quillmark/translations/quillmark_${language}.qm"
    done
    for size in "${icon_sizes[@]}"; do
        echo "share/icons/hicolor/${size}x${size}/apps/quillmark.png"
    done
}

# The width and height that a PNG file's header gives, as "W H".
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%d %d\n", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
                                 $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

# Installs into the DESTDIR $work/$1 with the prefix $2; checks that exactly the expected files
# land there, all under the prefix.
install_into() {
    local destdir="$work/$1" prefix=$2
    DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
        fail "cmake --install: $(cat "$work/install.log")"
    expected_files | sed "s|^|${prefix#/}/|" | LC_ALL=C sort >"$work/expected.txt"
    (cd "$destdir" && find . -not -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/found.txt"
    diff -u "$work/expected.txt" "$work/found.txt" >"$work/tree.diff" ||
        fail "files in DESTDIR (- expected, + found):
$(cat "$work/tree.diff")"
}

install_into opt /opt/quillmark
install_into usr /usr
root="$work/usr/usr"

# The desktop entry: valid, without warnings or hints, and naming what was installed.
entry="$root/share/applications/quillmark.desktop"
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
entry_value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(entry_value Type)" = Application ] || fail "the entry is not an application's"
[[ ";$(entry_value Categories)" == *";Utility;"* ]] || fail "the entry is not in Utility"
[ -n "$(entry_value Comment)" ] || fail "the entry has no comment"
exec_program=$(entry_value Exec | cut -d' ' -f1)
[ -x "$root/bin/$exec_program" ] || fail "Exec=$exec_program is not an installed program"
# File managers offer it for the documents it reads, one file at a time.
[ "$(entry_value Exec)" = "$exec_program %f" ] || fail "Exec does not take a file: $(entry_value Exec)"
for type in text/plain text/markdown text/html application/xhtml+xml application/epub+zip \
    application/pdf; do
    [[ ";$(entry_value MimeType)" == *";$type;"* ]] || fail "the entry does not open $type"
done
icon=$(entry_value Icon)

# The metainfo on its own, and together with the desktop entry it launches.
metainfo="$root/share/metainfo/org.quillmark.Quillmark.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/appstream.log")"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo shows no screenshot"

# The icon the entry names: the scalable drawing and every PNG size at its size.
[ -s "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for size in "${icon_sizes[@]}"; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$png")" = "$size $size" ] ||
        fail "the ${size}x${size} icon is $(png_size "$png")"
done

# The man pages format without a warning.
for page in quillmark quillmark-read; do
    warnings=$(groff -man -ww -z "$root/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || fail "man page $page.1: $warnings"
done

# The terminal reader runs from the tree.
"$root/bin/quillmark-read" --help >"$work/help.txt" || fail "quillmark-read --help failed"
grep -q '^usage: quillmark-read' "$work/help.txt" ||
    fail "quillmark-read --help: $(cat "$work/help.txt")"

# The clipboard keeper is there to be started by quillmark, not by hand.
status=0
"$root/libexec/quillmark/quillmark-clipboard-keeper" 2>"$work/keeper.txt" || status=$?
[ "$status" -eq 2 ] && grep -q 'Quillmark starts this program' "$work/keeper.txt" ||
    fail "the clipboard keeper started by hand: status $status, $(cat "$work/keeper.txt")"

# The desktop program starts on an X server of its own, keeps running, and quits cleanly on
# SIGTERM, as a session ends it at logout. Its socket for later starts shows that it is up, and
# it finds the clipboard keeper installed beside it.
start_xvfb
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_RUNTIME_DIR="$work/run" DISPLAY="$DISPLAY" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    "$root/bin/quillmark" >"$work/quillmark.log" 2>&1 &
app_pid=$!
socket_up() { compgen -G "$work/run/quillmark-*.socket" >/dev/null; }
wait_for 300 socket_up || fail "quillmark did not come up: $(cat "$work/quillmark.log")"
kill -0 "$app_pid" 2>/dev/null || fail "quillmark ended: $(cat "$work/quillmark.log")"
kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] ||
    fail "quillmark ended with status $status on SIGTERM: $(cat "$work/quillmark.log")"
grep -q 'clipboard keeper' "$work/quillmark.log" &&
    fail "quillmark does not find its clipboard keeper: $(cat "$work/quillmark.log")"

echo "The installed tree is complete and valid."
