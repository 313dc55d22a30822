#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need. play.sh and test.sh run it first, so on a
# fresh Debian 12 machine they are all a new user types; when everything is there it only looks (one dpkg query, a
# fraction of a second). Safe to run again; installing needs root (or sudo).
# --quiet: say nothing when nothing is missing.
set -euo pipefail

quiet=0
for arg in "$@"; do
  case "$arg" in
    --quiet) quiet=1 ;;
    *) echo "setup: unknown option $arg" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev clang-tidy
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcurl4-openssl-dev libmimalloc-dev
  libvalijson-dev libcpp-httplib-dev libglm-dev zlib1g-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libgl1 libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  googletest libgtest-dev libgmock-dev libbenchmark-dev librecast-dev
  xvfb xauth python3
)

# One query for all of them; a package dpkg has never heard of is simply not listed.
declare -A installed=()
while read -r status name; do
  if [ "$status" = "ii" ]; then installed["$name"]=1; fi
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  if [ -z "${installed[$p]:-}" ]; then missing+=("$p"); fi
done

if [ ${#missing[@]} -eq 0 ]; then
  if [ "$quiet" -eq 0 ]; then echo "setup: all packages present"; fi
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
