#!/usr/bin/env bash
# Configures and builds Tvix, its tests and the benchmarks for 32-bit Windows into build/, and with
# them the 64-bit companion (a second build, in build/companion/); further arguments go to the
# build, for example --target Tvix.
set -euo pipefail
cd "$(dirname "$0")/.."
# The toolchain is read only when build/ is first configured; later runs would warn that it went
# unused.
cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
      -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli >/dev/null
cmake --build build -j"$(nproc)" "$@"
