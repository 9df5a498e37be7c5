#!/usr/bin/env bash
# The whole suite under the address and undefined-behaviour sanitizers, in a
# build folder of its own (benchmarks left out). A developer runs it before
# landing threaded or parsing code; it roughly doubles the time of ./test.sh,
# which is why CI does not run it on every change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export ZUMRO_BUILD_DIR="${ZUMRO_BUILD_DIR:-$root/build-sanitize}"
"$root/tools/build.sh" -DZUMRO_SANITIZE=address,undefined -DZUMRO_BENCH=OFF
exec "$root/test.sh" "$@"
