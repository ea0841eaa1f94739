#!/usr/bin/env bash
# Builds and runs every benchmark program under Wine, those of 64-bit Windows in a 64-bit prefix;
# each prints its timings and their ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
# The wow64_* benchmarks measure Tvix on 64-bit Windows: they run in a 64-bit prefix.
cat > build/bench.sh <<'RUN'
set -e
for b in build/bench/*_bench.exe; do
    [ -e "$b" ] || continue
    case "$(basename "$b")" in wow64_*) [ "$WINEARCH" = win64 ] || continue ;;
                               *) [ "$WINEARCH" != win64 ] || continue ;; esac
    echo "== $(basename "$b")"
    wine "$b"
done
RUN
scripts/with-wine.sh bash build/bench.sh
scripts/with-wine.sh --arch win64 bash build/bench.sh
