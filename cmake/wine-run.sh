#!/bin/sh
# Runs one Windows program under Wine for ctest; the environment (WINEPREFIX, DISPLAY) comes from scripts/with-wine.sh.
exec wine "$@"
