#!/usr/bin/env bash
# Builds a preset (default: the development build) and runs every test of it. Installs what the build needs
# first when something is missing (scripts/setup.sh). CI passes --werror so that warnings fail the build.
# Arguments of the form -DNAME=VALUE go to the configure step as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --quiet
preset=default
werror=OFF
defines=()
for arg in "$@"; do
  case "$arg" in
    --werror) werror=ON ;;
    -D*) defines+=("$arg") ;;
    *) preset="$arg" ;;
  esac
done
cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=$werror "${defines[@]}"
# CMAKE_BUILD_PARALLEL_LEVEL when set; else the processors, at most eight (the machine is shared).
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if [ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] && [ "$jobs" -gt 8 ]; then jobs=8; fi
cmake --build "build/$preset" -j "$jobs"
ctest --preset "$preset"
