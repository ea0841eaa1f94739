#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine on a private Xvfb display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
scripts/with-wine.sh ctest --test-dir build --output-on-failure "$@"
