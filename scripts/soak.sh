#!/usr/bin/env bash
# Soaks Tvix: minutes of a seeded random walk of the real cursor over Wine's own programs and the
# project's hostile fixtures, then a table of what it cost and left behind and one summary line.
# Exits non-zero when a limit is broken.
#   scripts/soak.sh [--arch win64] [--seed N] [--quiet] [--lenient-timing | --report-only] [minutes]
# Three minutes by default. --arch win64 soaks in a 64-bit prefix, as on 64-bit Windows: Wine's
# programs are then 64-bit and Tvix, under WoW64, reaches them through its companion (its files
# in build/soak-win64/). --quiet writes the table to build/soak/report.txt and prints only the
# summary line; --lenient-timing reports clicks and settles over their limit without failing;
# --report-only reports every broken limit without failing. Wine's output and the run's timeline
# (every sample beside what the walk was doing) are in build/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=3
seed=""
quiet=0
enforce=()
arch=win32
while [ $# -gt 0 ]; do
    case "$1" in
        --arch) arch=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --quiet) quiet=1; shift ;;
        --report-only|--lenient-timing) enforce=("$1"); shift ;;
        *) minutes=$1; shift ;;
    esac
done
[ -n "$seed" ] || seed=$(( $(date +%s%N) % 1000000007 ))

scripts/install-deps.sh
scripts/build.sh >/dev/null

out="$PWD/build/soak"
[ "$arch" != win32 ] && out="$out-$arch"
mkdir -p "$out"
rm -f "$out/wine.log" "$out/report.txt" "$out/trace.txt"
# Wine takes Unix paths under its Z: drive.
winpath() { echo "Z:${1//\//\\}"; }
args=(--minutes "$minutes" --seed "$seed" --wine-log "$(winpath "$out/wine.log")"
      --trace "$(winpath "$out/trace.txt")")
[ "$quiet" = 1 ] && args+=(--report "$(winpath "$out/report.txt")")
args+=("${enforce[@]}")

cat > "$out/run.sh" <<RUN
# Wine's output, crash reports included, goes to the log the soak scans.
wine build/tools/tvix_soak.exe ${args[@]@Q} 2>"$out/wine.log"
RUN
status=0
scripts/with-wine.sh --arch "$arch" bash "$out/run.sh" || status=$?

# Crash reports that came after the soak had scanned the log (while Wine shut down).
if grep -n -E "Unhandled|unimplemented function|Backtrace:" "$out/wine.log" >"$out/crashes.txt"; then
    if [ "$status" = 0 ] && [ "${enforce[*]}" != --report-only ]; then
        echo "soak ($arch): FAIL | seed $seed | crash reports in Wine's output: $(wc -l <"$out/crashes.txt") (${out#$PWD/}/crashes.txt)"
        status=1
    fi
fi
exit "$status"
