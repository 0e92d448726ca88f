#!/usr/bin/env bash
# Installs what the build, the tests and the demonstration need from Debian's packages; safe to run again.
set -euo pipefail

packages=(
    cmake ninja-build g++ googletest clang-14 libclang-rt-14-dev
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686
    wine wine32:i386 xvfb xauth
    fortune-mod fortunes-min zip unzip python3
    mutt neomutt aerc thunderbird tmux
    qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
    dbus-daemon python3-gi gir1.2-glib-2.0 trayer xdotool imagemagick
)

sudo_if_needed() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "bootstrap: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    sudo_if_needed dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
sudo_if_needed apt-get update -q
sudo_if_needed apt-get install -y -q --no-install-recommends "${missing[@]}"
