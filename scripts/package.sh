#!/usr/bin/env bash
# Installs what is missing, builds Tvix in Release and writes the release zip,
# build/Tvix-<version>-win32.zip, which cmake/Package.cmake checks once made.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh --target Tvix TvixHook tvix_companion
cmake -DTVIX_BUILD_DIR="$PWD/build" -P cmake/Package.cmake
