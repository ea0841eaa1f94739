#!/usr/bin/env bash
# Builds and runs every benchmark program under Wine; each prints its timings and their ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cat > build/bench.sh <<'RUN'
set -e
for b in build/bench/*_bench.exe; do
    [ -e "$b" ] || continue
    echo "== $(basename "$b")"
    wine "$b"
done
RUN
scripts/with-wine.sh bash build/bench.sh
