#!/usr/bin/env bash
# The launcher's start floor: --print on the example against /bin/true in interleaved runs, with the goal of 1.2
# times. A missed goal does not fail it.
#   bash bench/start.sh [--smallest] [LAUNCHER...]    --smallest: a few runs, to see that it runs
exec bash "$(dirname "$0")/native.sh" orvo_start "$@"
