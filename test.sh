#!/usr/bin/env bash
# Install what is missing, build, and run every test.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/build.sh"
build="${ZUMRO_BUILD_DIR:-$root/build}"
# No screen, no sound card, and never the player's own saves.
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# Many tests draw in parallel: the software GL driver's own threads would
# oversubscribe the machine (its pictures do not depend on the count).
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
