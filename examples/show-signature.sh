#!/bin/sh
# A stand-in mail client for the demonstration: shows what it finds in the signature file it was given.
printf '  The mail client starts and finds in %s:\n' "$1"
sed 's/\r$//; s/^/    | /' "$1"
touch "$1.shown"
