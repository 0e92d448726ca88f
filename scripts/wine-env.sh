# Sourced by the scripts that run the Win32 programs: a private Wine prefix in the build tree, Wine kept quiet.
ORVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${ORVO_WINEPREFIX:-$ORVO_ROOT/build/win32/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Makes the prefix once; a prefix made lazily by parallel tests breaks.
orvo_make_wineprefix() {
    if [ -f "$WINEPREFIX/.orvo-ready" ]; then
        return 0
    fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    echo "wine: making the test prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    # No window manager under Xvfb: without this Wine waits ~2 s each time a window is hidden.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # A crash ends the program instead of waiting for a click in the crash dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.orvo-ready"
}

# Starts one Xvfb on a free display for this run; orvo_stop_display ends it and this prefix's server.
orvo_start_display() {
    local display
    for display in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$display" ] && [ ! -e "/tmp/.X$display-lock" ]; then
            Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
            ORVO_XVFB_PID=$!
            export DISPLAY=":$display"
            for _ in $(seq 50); do
                [ -e "/tmp/.X11-unix/X$display" ] && return 0
                sleep 0.1
            done
            kill "$ORVO_XVFB_PID" 2>/dev/null || true
        fi
    done
    echo "could not start Xvfb" >&2
    return 1
}

orvo_stop_display() {
    wineserver -k 2>/dev/null || true
    if [ -n "${ORVO_XVFB_PID:-}" ]; then
        kill "$ORVO_XVFB_PID" 2>/dev/null || true
        wait "$ORVO_XVFB_PID" 2>/dev/null || true
        ORVO_XVFB_PID=
    fi
}
