#!/usr/bin/env bash
# Installs what the build, the tests and the demonstration need from Debian's packages; safe to run again, and
# silent when everything is there.
set -euo pipefail

packages=(
    cmake ninja-build g++ googletest clang-14 libclang-rt-14-dev clang-format-14
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686
    wine wine32:i386 xvfb xauth
    fortune-mod fortunes-min zip unzip python3
    mutt neomutt aerc thunderbird tmux
    qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
    dbus-daemon python3-gi gir1.2-glib-2.0 trayer xdotool imagemagick
    nsis python3-markdown
    python3-html5lib unrtf claws-mail evolution evolution-data-server gir1.2-edataserver-1.2
    lintian help2man fakeroot dpkg-dev desktop-file-utils xdg-utils libnotify-bin xfce4-panel lxqt-panel weston waybar
    sway grim
    qt6-wayland libxcb-xfixes0-dev
    mmdebstrap
)

# A fresh machine runs its own updates in its first minutes and holds the package manager's lock meanwhile.
lock_wait_seconds="${ORVO_LOCK_WAIT_SECONDS:-600}"
lock_retry_seconds=5

sudo_if_needed() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Runs a command of the package manager, again and again while another program holds its lock, for at most
# lock_wait_seconds in all; any other failure ends the bootstrap at once.
with_package_lock() {
    local deadline=$((SECONDS + lock_wait_seconds)) errors status told=
    errors="$(mktemp)"
    while :; do
        status=0
        # apt waits for dpkg's lock by itself (DPkg::Lock::Timeout); the lock of its lists, and dpkg's own when dpkg
        # runs alone, are retried here.
        sudo_if_needed "$@" 2>"$errors" || status=$?
        cat "$errors" >&2
        if [ "$status" -eq 0 ]; then
            rm -f "$errors"
            return 0
        fi
        if ! grep -qE "Could not get lock|Unable to lock|lock was locked by another process" "$errors"; then
            rm -f "$errors"
            return "$status"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            rm -f "$errors"
            echo "bootstrap: gave up after ${lock_wait_seconds} s: another program still holds the package" \
                "manager's lock (an update running?); run scripts/bootstrap.sh again once it has finished" >&2
            return 1
        fi
        if [ -z "$told" ]; then
            echo "bootstrap: another program holds the package manager's lock; waiting up to" \
                "${lock_wait_seconds} s" >&2
            told=1
        fi
        sleep "$lock_retry_seconds"
    done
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
    with_package_lock dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt_lock=(-o "DPkg::Lock::Timeout=$lock_wait_seconds")
with_package_lock apt-get "${apt_lock[@]}" update -q
with_package_lock apt-get "${apt_lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
