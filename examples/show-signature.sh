#!/bin/sh
# A stand-in mail client for the demonstration: notes what it finds in the signature file it was given, in a file
# beside it, since a started mail client's standard output is the null device.
{
    printf '  The mail client starts and finds in %s:\n' "$1"
    sed 's/\r$//; s/^/    | /' "$1"
} >"$1.reading"
mv "$1.reading" "$1.shown"
