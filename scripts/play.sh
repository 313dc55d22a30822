#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake --build build/default -j "$jobs" --target cretavale
exec ./build/default/app/cretavale "$@"
