#!/usr/bin/env bash
# Configures and builds into the directory given (default: build).
# Extra arguments go to cmake, e.g. -DMERVO_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
"$(dirname "$0")/ensure-packages.sh"
# cmake's own report is long and the same each time; a failure still shows
# on stderr.
echo "==> configuring $dir/ (cmake)"
# For /usr, as the packages install it: their program names the samples in
# /usr/share/mervo (cpack refuses a build for another prefix). A plain cmake
# build is for /usr/local, cmake's own default.
cmake -S . -B "$dir" -G Ninja -DMERVO_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
# Ninja shows one progress line a step ([12/211] Building CXX object ...),
# kept on one line of a terminal, and the compiler's command only when it
# fails.
echo "==> building $dir/ (cmake --build, ninja)"
cmake --build "$dir" -j "$(nproc)"
