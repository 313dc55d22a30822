#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game (see --help). Installs what the build needs
# first when something is missing (scripts/setup.sh). Without a display it says so before building and starts
# the game headless (Ctrl-C ends it).
set -euo pipefail
cd "$(dirname "$0")/.."
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  headless=no
  for arg in "${args[@]}"; do
    if [ "$arg" = "--headless" ]; then headless=yes; fi
  done
  if [ "$headless" = no ]; then
    echo "play.sh: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set);" \
         "the game runs headless (Ctrl-C ends it). For the window, run under a display or xvfb-run." >&2
    args=(--headless "${args[@]}")
  fi
fi
bash scripts/setup.sh --quiet
cmake --preset default >/dev/null
# The shared machine's limit: CMAKE_BUILD_PARALLEL_LEVEL when set, else the processors, at most eight.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if [ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] && [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake --build build/default -j "$jobs" --target cretavale
exec ./build/default/app/cretavale "${args[@]}"
