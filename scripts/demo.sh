#!/usr/bin/env bash
# Shows what the system does: the launcher writes a fresh random signature and starts the mail client, three times.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/bootstrap.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target launcher >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp examples/show-signature.sh "$work/mail-client"
# The example settings, with this folder's signature file and the stand-in mail client.
sed -e "s|^MailClient=.*\r\$|MailClient=$work/mail-client\r|" \
    -e "s|^CmdLine=.*\r\$|CmdLine=$work/signature.txt\r|" \
    -e "s|^SigFile=.*\r\$|SigFile=$work/signature.txt\r|" examples/Orvo.ini >"$work/Orvo.ini"

echo "The settings file examples/Orvo.ini holds a header and 12 signature texts."
echo "Each start of the launcher writes the header and one text, drawn at random, into the"
echo "signature file and then starts the mail client, which picks the signature up."
echo

declare -A seen=()
run=0
while [ "${#seen[@]}" -lt 3 ] && [ "$run" -lt 12 ]; do
    run=$((run + 1))
    echo "Start $run: (cd $work && $(pwd)/out/linux/launcher)"
    rm -f "$work/signature.txt.shown"
    (cd "$work" && "$OLDPWD/out/linux/launcher")
    for _ in $(seq 100); do
        [ -e "$work/signature.txt.shown" ] && break
        sleep 0.05
    done
    cat "$work/signature.txt.shown"
    signature="$(cat "$work/signature.txt")"
    if [ -n "${seen[$signature]:-}" ]; then
        echo "  (the draw gave a signature shown before; starting once more)"
    fi
    seen[$signature]=1
    echo
    sleep 0.2
done
echo "Three starts, three different signatures. Edit $(pwd)/examples/Orvo.ini to use your own texts."
