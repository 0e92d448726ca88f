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

# Starts the prefix's server for the whole run and one program under it, so that the tests, which start many
# programs at once, find the server and Wine's desktop already up instead of racing to start them.
orvo_start_wine() {
    wineserver -p
    wine reg query 'HKCU\Software\Wine' >/dev/null 2>&1 || true
}

# Starts one Xvfb on a display that the server itself picks as free (so that runs side by side never share one);
# orvo_stop_display ends it and this prefix's server.
orvo_start_display() {
    local numberFile
    numberFile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
    ORVO_XVFB_PID=$!
    for _ in $(seq 100); do
        if [ -s "$numberFile" ]; then
            export DISPLAY=":$(tr -d '[:space:]' <"$numberFile")"
            rm -f "$numberFile"
            return 0
        fi
        sleep 0.1
    done
    rm -f "$numberFile"
    kill "$ORVO_XVFB_PID" 2>/dev/null || true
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
