#!/usr/bin/env bash
# Pictures of the game's main screens at 720x1280, as docs/screens/*.png. Builds nothing: it runs a built game of a
# development build (default build/default/app/cretavale) under Xvfb, one run per screen, each in a copy of one
# fresh data folder whose consent was answered in a headless run first.
#
#   scripts/screenshots.sh [GAME] [OUT_DIR]      OUT_DIR defaults to docs/screens
#
# The player has been through the guided tutorial and stands at the quests' level (--open-screen makes it so);
# every screen but the loading screen and the dig is opened with --open-screen, which taps the screen's button
# once the Museum shows.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
game="${1:-$root/build/default/app/cretavale}"
out="${2:-$root/docs/screens}"

if [ ! -x "$game" ]; then
  echo "screenshots: no game at $game; build it first (cmake --build build/default)" >&2
  exit 1
fi
for tool in xvfb-run python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "screenshots: $tool is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One data folder with the consent answered (refused: no personalised ads) and the guided tutorial behind the
# player (a headless --open-screen run ends it), the start of every run below.
CRETAVALE_HEADLESS_CONSENT_ANSWER=refuse "$game" --headless --frames 60 --data-dir "$work/consented" \
  >"$work/consent.log" 2>&1 || { cat "$work/consent.log" >&2; exit 1; }
"$game" --headless --frames 420 --open-screen museum --data-dir "$work/consented" >"$work/player.log" 2>&1 ||
  { cat "$work/player.log" >&2; exit 1; }

# shot NAME FRAMES OPTIONS...: one run in a copy of the consented folder, its last frame as OUT/NAME.png.
shot() {
  local name="$1" frames="$2"
  shift 2
  rm -rf "$work/data"
  cp -a "$work/consented" "$work/data"
  if ! xvfb-run -a -s '-screen 0 1280x1400x24' "$game" --size 720x1280 --frames "$frames" --data-dir "$work/data" \
      --screenshot "$work/$name.bmp" "$@" >"$work/$name.log" 2>&1; then
    echo "screenshots: the run for $name failed; its output:" >&2
    tail -n 30 "$work/$name.log" >&2
    exit 1
  fi
  python3 "$here/bmp2png.py" "$work/$name.bmp" "$out/$name.png"
  echo "screenshots: $out/$name.png"
}

# Frames run at 60 a second; the start takes a few seconds, then each screen gets time to finish its animations.
shot loading 20
shot museum 420 --open-screen museum
shot map 420 --open-screen map
shot dig 360 --digsite-demo 0
shot lab 420 --open-screen lab
shot collection 420 --open-screen collection
shot shop 420 --open-screen shop
shot quests 420 --open-screen quests
shot progression 420 --open-screen progression
shot settings 420 --open-screen settings
