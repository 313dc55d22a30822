#!/usr/bin/env bash
# Builds a preset (default: the development build) and runs every test of it.
# CI passes --werror so that warnings fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
extra=()
for arg in "$@"; do
  case "$arg" in
    --werror) extra+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON) ;;
    *) preset="$arg" ;;
  esac
done
cmake --preset "$preset" "${extra[@]}"
cmake --build "build/$preset" -j "$(nproc)"
ctest --preset "$preset"
