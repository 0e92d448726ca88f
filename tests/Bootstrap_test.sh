#!/usr/bin/env bash
# The bootstrap against the package manager, with stand-ins for dpkg, apt-get and sudo on the PATH: quiet when all
# is installed, waiting while another program holds the lock, giving up with a message when the lock stays held,
# and failing at once on any other error.
set -euo pipefail
bootstrap="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

mkdir "$work/bin"
# dpkg-query reports every package installed unless FAKE_MISSING names one; apt-get fails FAKE_LOCKED times with
# apt's lock message (endless for "always"), or with FAKE_ERROR; each call is noted in calls.
cat >"$work/bin/dpkg-query" <<'STANDIN'
#!/usr/bin/env bash
[ "${!#}" = "${FAKE_MISSING:-}" ] && exit 1
printf 'install ok installed'
STANDIN
cat >"$work/bin/dpkg" <<'STANDIN'
#!/usr/bin/env bash
echo i386
STANDIN
cat >"$work/bin/apt-get" <<'STANDIN'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_WORK/calls"
failed=$(cat "$FAKE_WORK/failed" 2>/dev/null | wc -l)
if [ "${FAKE_LOCKED:-0}" = always ] || [ "$failed" -lt "${FAKE_LOCKED:-0}" ]; then
    echo x >>"$FAKE_WORK/failed"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
if [ -n "${FAKE_ERROR:-}" ]; then
    echo "E: $FAKE_ERROR" >&2
    exit 100
fi
STANDIN
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
# The waits themselves are not what is tested.
printf '#!/usr/bin/env bash\ntrue\n' >"$work/bin/sleep"
chmod +x "$work/bin/"*

# Runs the bootstrap with the stand-ins and the given variables; sets out (both streams), status and calls.
run() {
    rm -f "$work/calls" "$work/failed"
    status=0
    out="$(env PATH="$work/bin:$PATH" FAKE_WORK="$work" "$@" bash "$bootstrap" 2>&1)" || status=$?
    calls="$(cat "$work/calls" 2>/dev/null || true)"
}

run
[ "$status" -eq 0 ] || fail "all installed: exit $status"
[ -z "$out" ] || fail "all installed: said: $out"
[ -z "$calls" ] || fail "all installed: ran: $calls"

run FAKE_MISSING=zip FAKE_LOCKED=3
[ "$status" -eq 0 ] || fail "lock held for a while: exit $status ($out)"
grep -q "waiting up to 600 s" <<<"$out" || fail "lock held for a while: no word of the wait: $out"
[ "$(grep -c "waiting up to" <<<"$out")" -eq 1 ] || fail "lock held for a while: told more than once: $out"
grep -q "^apt-get .* install .*zip$" <<<"$calls" || fail "lock held for a while: zip not installed: $calls"
grep -q "DPkg::Lock::Timeout=600" <<<"$calls" || fail "apt-get is not told to wait for dpkg's lock: $calls"

run FAKE_MISSING=zip FAKE_LOCKED=always ORVO_LOCK_WAIT_SECONDS=0
[ "$status" -eq 1 ] || fail "lock never freed: exit $status"
grep -q "bootstrap: gave up after 0 s: another program still holds the package manager's lock" <<<"$out" ||
    fail "lock never freed: no clear message: $out"
grep -q "install" <<<"$calls" && fail "lock never freed: went on to install: $calls"

run FAKE_MISSING=zip FAKE_ERROR="Unable to locate package zip"
[ "$status" -eq 100 ] || fail "other error: exit $status"
grep -q "waiting" <<<"$out" && fail "other error: waited: $out"
grep -q "Unable to locate package zip" <<<"$out" || fail "other error: apt's message not shown: $out"
[ "$(grep -c . <<<"$calls")" -eq 1 ] || fail "other error: retried: $calls"

echo "bootstrap checks: $failures failed"
[ "$failures" -eq 0 ]
