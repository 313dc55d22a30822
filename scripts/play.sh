#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game (see --help). Installs what the build needs
# first when something is missing (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --quiet
cmake --preset default >/dev/null
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake --build build/default -j "$jobs" --target cretavale
exec ./build/default/app/cretavale "$@"
