#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install what is missing, configure, build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
build="${ZUMRO_BUILD_DIR:-$root/build}"
werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithAssert -DZUMRO_WERROR=$werror "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
