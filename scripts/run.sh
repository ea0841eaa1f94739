#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tvix under Wine on your display. With no display
# it starts a virtual one, lets Tvix spy on a demo window for a few seconds and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

if [ -n "${DISPLAY:-}" ]; then
    TVIX_USE_DISPLAY=1 scripts/with-wine.sh wine build/bin/Tvix.exe
    exit 0
fi

shot="$PWD/build/tvix-demo.png"
cat > build/demo.sh <<DEMO
set -e
rm -f build/demo.log
wine build/tools/tvix_demo.exe > build/demo.log 2>&1 &
demo=\$!
for _ in \$(seq 300); do grep -q READY build/demo.log 2>/dev/null && break; sleep 0.1; done
import -window root "$shot"
wait \$demo
DEMO
scripts/with-wine.sh bash build/demo.sh
echo "No display: Tvix spied on a demo window on a virtual one. Screenshot: $shot"
