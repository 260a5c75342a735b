#!/usr/bin/env bash
# Builds the Debian package from a release build of SOURCE_DIR and tries it on a pristine
# Debian 12 root (debootstrap minbase, cached as a tarball in CACHE_DIR): apt-get installs it
# with what it declares and nothing recommended; the clipboard keeper runs there; the installed
# program starts there on an X server with an XEmbed tray, finds the keeper, embeds its tray
# icon, writes a login item that starts /usr/bin/quillmark and quits cleanly on SIGTERM; purging
# the package leaves none of its files.
# The X server and the tray run outside the root, so that the root holds only the package and
# what apt-get brought for it. Runs as root (debootstrap, chroot, mount).
# Usage: check-debian-package.sh SOURCE_DIR WORK_DIR CACHE_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh"

source_dir=$1
work=$2
cache=$3
mirror=http://deb.debian.org/debian
suite=bookworm

[ "$(id -u)" -eq 0 ] || fail "runs as root: it makes a Debian root with debootstrap and chroots"
require_tools cmake cpack dpkg-deb dpkg-shlibdeps debootstrap chroot mount umount findmnt flock \
    tar Xvfb trayer xwininfo xprop desktop-file-validate

mkdir -p "$work" "$cache"
root="$(realpath "$work")/root"
app_pid=
tray_pid=
xvfb_pid=

# Unmounts everything mounted at or below $1, deepest first.
unmount_below() {
    local target
    findmnt -rn -o TARGET | awk -v top="$1" '$0 == top || index($0, top "/") == 1' |
        sort -r | while read -r target; do
            umount "$target" 2>/dev/null || umount -l "$target"
        done
}

# Removes a Debian root; refuses while anything is still mounted below it.
remove_root() {
    [ -e "$1" ] || return 0
    unmount_below "$1"
    if findmnt -rn -o TARGET | grep -q "^$1\(/\|$\)"; then
        fail "$1 still has mounts; not removed"
    fi
    rm -rf --one-file-system "$1"
}

# Ends the processes still running inside the root: those the tests started there.
stop_root_processes() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        if [ "$(readlink "$link" 2>/dev/null)" = "$root" ]; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
}

cleanup() {
    stop_process "$app_pid"
    stop_root_processes
    stop_process "$tray_pid"
    stop_process "$xvfb_pid"
    remove_root "$root"
}
trap cleanup EXIT

# The package, from a release build of its own.
build="$work/build"
cmake -S "$source_dir" -B "$build" --preset release -DQUILLMARK_BUILD_TESTS=OFF \
    -DQUILLMARK_BUILD_BENCHMARKS=OFF >"$work/configure.log" 2>&1 ||
    fail "configure: $(tail -20 "$work/configure.log")"
cmake --build "$build" -j "$(nproc)" >"$work/build.log" 2>&1 ||
    fail "build: $(tail -40 "$work/build.log")"
rm -f "$build"/quillmark_*.deb
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
debs=("$build"/quillmark_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no quillmark_*.deb"
deb=${debs[0]}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Package)" = quillmark ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "package version $(dpkg-deb -f "$deb" Version), project version $version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6gui6 libqt6widgets6 libxcb1; do  # from dpkg-shlibdeps
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
# Nothing runs at install or removal, so nothing outside the package can be left behind.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v -x -e '' -e control -e md5sums \
    >"$work/scripts.txt" && fail "maintainer scripts in the package: $(cat "$work/scripts.txt")"

# The pristine root: made once with debootstrap, then unpacked from its tarball.
tarball="$cache/$suite-minbase.tar"
exec 9>"$cache/lock"
flock 9
if [ ! -s "$tarball" ]; then
    staging="$cache/staging"
    remove_root "$staging"
    debootstrap --variant=minbase "$suite" "$staging" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { remove_root "$staging"; fail "debootstrap: $(tail -20 "$cache/debootstrap.log")"; }
    tar -C "$staging" --numeric-owner -cf "$tarball.new" .
    mv "$tarball.new" "$tarball"
    remove_root "$staging"
fi
flock -u 9
remove_root "$root"
mkdir "$root"
tar -C "$root" --numeric-owner -xpf "$tarball"

mount -t proc proc "$root/proc"
# Slave mounts: unmounting them never reaches the host's.
mount --rbind --make-rslave /sys "$root/sys"
mount --rbind --make-rslave /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

in_root apt-get update -q >"$work/apt.log" 2>&1 ||
    fail "apt-get update: $(tail -20 "$work/apt.log")"
cp "$deb" "$root/tmp/"
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" \
    >>"$work/apt.log" 2>&1 || fail "apt-get install: $(tail -40 "$work/apt.log")"
rm "$root/tmp/$(basename "$deb")"
in_root dpkg-query -L quillmark | grep -v -x '/\.' >"$work/package-files.txt"
grep -q -x /usr/bin/quillmark "$work/package-files.txt" ||
    fail "no /usr/bin/quillmark in the package"
keeper=/usr/libexec/quillmark/quillmark-clipboard-keeper
grep -q -x "$keeper" "$work/package-files.txt" || fail "no $keeper in the package"
in_root quillmark-read --help >"$work/help.txt" 2>&1 ||
    fail "quillmark-read --help in the root: $(cat "$work/help.txt")"
# The keeper's libraries came with the package: it starts, and says it is not for starting by
# hand.
status=0
in_root "$keeper" >"$work/keeper.txt" 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q 'Quillmark starts this program' "$work/keeper.txt" ||
    fail "$keeper in the root: status $status, $(cat "$work/keeper.txt")"

# The installed program on an X server with a tray, as a session starts it.
start_xvfb
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$work/trayer.log" 2>&1 &
tray_pid=$!
tray_window() { xwininfo -root -tree | awk '/"trayer"\)/ { print $1; exit }'; }
tray_running() { kill -0 "$tray_pid" 2>/dev/null; }
# Its window, or its end: a trayer that ended is not waited for.
tray_up_or_ended() { [ -n "$(tray_window)" ] || ! tray_running; }
wait_for 100 tray_up_or_ended && [ -n "$(tray_window)" ] ||
    fail "trayer did not start ($(tray_running && echo running || echo ended)): $(cat "$work/trayer.log")
$(xwininfo -root -tree 2>&1)"

session=/tmp/session
mkdir -p "$root$session/home/.config/quillmark" "$root$session/run"
chmod 700 "$root$session/run"
defaults="$root$session/home/.config/quillmark/defaults.json"
echo '{"hasSeenTour": true}' >"$defaults"
# A simple command, so that `&` gives the program's own pid (chroot and env exec it).
in_session=(chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME="$session/home"
    XDG_CONFIG_HOME="$session/home/.config" XDG_RUNTIME_DIR="$session/run" DISPLAY="$DISPLAY"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$session/no-bus")
"${in_session[@]}" /usr/bin/quillmark >"$work/quillmark.log" 2>&1 &
app_pid=$!
socket_up() { compgen -G "$root$session/run/quillmark-*.socket" >/dev/null; }
wait_for 300 socket_up || fail "quillmark did not come up: $(cat "$work/quillmark.log")"

tray_icon() {
    xwininfo -tree -id "$(tray_window)" | awk '/\("quillmark" "Quillmark"\)/ { print $1; exit }'
}
icon_embedded() {
    local icon
    icon=$(tray_icon)
    [ -n "$icon" ] && xprop -id "$icon" _XEMBED_INFO | grep -q '_XEMBED_INFO(_XEMBED_INFO) ='
}
wait_for 300 icon_embedded || fail "no Quillmark icon embedded in the tray:
$(xwininfo -root -tree)
$(cat "$work/quillmark.log")"

# "Open Quillmark at login", switched on in the store while the settings window is up (a second
# start opens it), registers the installed program itself.
"${in_session[@]}" /usr/bin/quillmark >>"$work/quillmark.log" 2>&1 ||
    fail "a second start did not hand over to the first: $(cat "$work/quillmark.log")"
settings_up() { xwininfo -root -tree | grep -q '"Quillmark Settings"'; }
wait_for 300 settings_up || fail "the settings window did not open: $(cat "$work/quillmark.log")"
grep -q openAtLogin "$defaults" && fail "openAtLogin stored already: $(cat "$defaults")"
sed '1s/^{/{"openAtLogin": true,/' "$defaults" >"$defaults.new"
mv "$defaults.new" "$defaults"
autostart="$root$session/home/.config/autostart/quillmark.desktop"
wait_for 300 test -f "$autostart" || fail "no login item written: $(cat "$work/quillmark.log")"
[ "$(sed -n 's/^Exec=//p' "$autostart")" = /usr/bin/quillmark ] ||
    fail "the login item does not start /usr/bin/quillmark: $(cat "$autostart")"
[ ! -e "$root$session/home/.config/quillmark/bin/quillmark" ] ||
    fail "a link was made for the plain path /usr/bin/quillmark"
desktop-file-validate "$autostart" || fail "the login item is no valid desktop entry"

kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] ||
    fail "quillmark ended with status $status on SIGTERM: $(cat "$work/quillmark.log")"
grep -q 'clipboard keeper' "$work/quillmark.log" &&
    fail "quillmark does not find its clipboard keeper: $(cat "$work/quillmark.log")"

# Purged, the package leaves none of its files; a folder of it stays only for another package.
rm -rf "$root$session"
in_root apt-get remove --purge -y -q quillmark >>"$work/apt.log" 2>&1 ||
    fail "apt-get remove --purge: $(tail -20 "$work/apt.log")"
while read -r path; do
    if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
        in_root dpkg-query -S "$path" >/dev/null 2>&1 ||
            fail "folder left that no package owns: $path: $(ls -A "$root$path")"
    elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
        fail "file left after purge: $path"
    fi
done <"$work/package-files.txt"
left=$(find "$root" -xdev -iname '*quillmark*')
[ -z "$left" ] || fail "left after purge: $left"

echo "The package installs, runs and purges cleanly on a pristine Debian 12."
