#!/usr/bin/env bash
# Installs the Debian packages Quillmark needs, only those that are missing.
#   scripts/deps.sh build   what building and running needs
#   scripts/deps.sh test    that, plus what the tests and benchmarks need
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkg-config
    libicu-dev nlohmann-json3-dev qt6-base-dev libsodium-dev librsvg2-bin dpkg-dev file
    libxcb1-dev libxcb-xfixes0-dev libxcb-xtest0-dev libxcb-keysyms1-dev libxcb-xkb-dev
    libxcb-res0-dev libxkbcommon-dev qt6-l10n-tools
    libmd4c-dev libxml2-dev libzip-dev libpoppler-cpp-dev
    libwayland-dev libwayland-bin librust-wayland-protocols-dev qt6-wayland
)
# Test tools: a virtual X server, window managers, headless Wayland desktops (sway, KWin, GNOME
# Shell with its tray extension and settings daemon), the accessibility bus, desktop programs nobody
# here wrote to read from, clipboard managers, and the command-line tools that drive and inspect
# them.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format clang-tidy python3
    xvfb openbox xfwm4 xdotool xclip x11-utils x11-xserver-utils dbus dbus-x11 fonts-dejavu-core
    fonts-noto-cjk fonts-noto-core
    at-spi2-core dunst x11-xkb-utils
    mousepad featherpad xterm imagemagick copyq parcellite
    libglib2.0-bin systemd
    trayer haskell-status-notifier-item-utils haskell-gtk-sni-tray-utils tmux
    desktop-file-utils appstream debootstrap groff-base
    sway grim kwin-wayland xwayland xdg-desktop-portal xdg-desktop-portal-kde
    plasma-wayland-protocols
    gnome-shell gnome-shell-extension-appindicator gnome-settings-daemon dconf-service
)

case "${1:-build}" in
    build) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    sudo=sudo
else
    sudo=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
