#!/usr/bin/env bash
# Install what is missing, build, and start the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/build.sh"
exec "${ZUMRO_BUILD_DIR:-$root/build}/zumro" "$@"
