#!/usr/bin/env bash
# The peak memory and time of the check, the weighted draw and the text path by the settings file's size, with the
# goal of each: flat within 4 MB of its peak on the example. A missed goal does not fail it.
#   bash bench/memory.sh [--smallest] [--without-empty-lines] [LAUNCHER...]
#   --smallest: small files alone, to see that it runs; LAUNCHER...: launchers to compare, in interleaved runs
exec bash "$(dirname "$0")/native.sh" orvo_memory "$@"
