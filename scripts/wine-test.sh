#!/usr/bin/env bash
# Runs one Windows test program under Wine for ctest (the build's CMAKE_CROSSCOMPILING_EMULATOR).
# Wine gives every program it starts this process's standard error, and so to the programs those start in turn.
# A program that outlives the test keeps ctest waiting on the test's output until its time limit, although the
# test has printed its last result: a program whose starter was ended by force while starting it stays suspended
# under Wine for good, and no Windows call can end it (it is in no process list). So the test's output passes
# through a pipe of this script's own; whatever still holds that pipe ten seconds after the test program ended is
# named, ended by its id, and fails the test, and ctest sees its output end with the test.
set -uo pipefail

fifo="$(mktemp -u "${TMPDIR:-/tmp}/orvo-wine-test.XXXXXX")"
mkfifo -m 600 "$fifo"
cat "$fifo" &
reader=$!
wine "$@" >"$fifo" 2>&1 &
test_pid=$!
wait "$test_pid"
status=$?

# The processes that still write into the pipe: those the test started and left behind.
writers() {
    left=()
    local fd pid
    while IFS= read -r fd; do
        pid="${fd#/proc/}"
        pid="${pid%%/*}"
        [ "$pid" = "$reader" ] || left+=("$pid")
    done < <(find /proc/[0-9]*/fd -lname "$fifo" 2>/dev/null)
}
# A mail client that a launcher started just before the test ended is still on its way; it gets the time that a
# start takes on a loaded machine.
for _ in $(seq 50); do
    writers
    [ ${#left[@]} -gt 0 ] || break
    sleep 0.2
done
# Wine's own server and programs, started by a test in a prefix whose server was not up yet, are the prefix's
# for its whole run and are left alone; the pipe is then let go of instead of read to its end.
wines_own=no
for pid in $(printf '%s\n' "${left[@]}" | sort -u); do
    command="$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    # Gone, or ending, since it was seen.
    [ -n "$command" ] || continue
    if [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == */wineserver* || "$command" == [Cc]:\\windows\\* ]]; then
        wines_own=yes
        continue
    fi
    echo "wine-test: left running by the test, now ended: pid $pid, $command" >&2
    kill -KILL "$pid" 2>/dev/null
    [ "$status" -ne 0 ] || status=1
done
if [ "$wines_own" = yes ]; then
    kill "$reader" 2>/dev/null
fi
wait "$reader"
rm -f "$fifo"
exit "$status"
