#!/usr/bin/env bash
# Configures and builds into the directory given (default: build).
# Extra arguments go to cmake, e.g. -DMERVO_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
"$(dirname "$0")/ensure-packages.sh"
cmake -S . -B "$dir" -G Ninja -DMERVO_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
