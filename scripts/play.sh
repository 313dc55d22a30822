#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build build/default -j "$(nproc)" --target cretavale
exec ./build/default/app/cretavale "$@"
