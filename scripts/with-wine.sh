#!/usr/bin/env bash
# Runs a command under Wine with the build folder's private prefix, on a fresh Xvfb display and
# inside one Wine virtual desktop; Xvfb and the wine server are always torn down afterwards.
#   scripts/with-wine.sh [--build DIR] [--dpi N] [--arch win64] COMMAND [ARGS...]
# --dpi runs in a prefix of its own whose display has N dots per inch (96 without it); --arch win64
# in a 64-bit prefix of its own, where 32-bit programs run under WoW64 beside 64-bit ones, as on
# 64-bit Windows (a 32-bit prefix without it). A rig may be started inside another, for example by
# a test of the suite.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
dpi=96
arch=win32
while true; do
    case "${1:-}" in
    --build) build=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    *) break ;;
    esac
done
mkdir -p "$build"
build=$(cd "$build" && pwd)

prefix_name=wineprefix
[ "$arch" != win32 ] && prefix_name="$prefix_name-$arch"
[ "$dpi" != 96 ] && prefix_name="$prefix_name-dpi$dpi"
export WINEPREFIX="$build/$prefix_name"
export WINEARCH=$arch
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download prompts in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=""
display_file="$build/.xvfb-display-$prefix_name-$$"
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" >/dev/null 2>&1 || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -f "$display_file"
}
trap cleanup EXIT INT TERM

if [ "${TVIX_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
    # -displayfd picks a free display number and reports it once the server is ready.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
    [ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$display_file")"
fi

if [ ! -f "$WINEPREFIX/.tvix-ready" ]; then
    echo "Creating the Wine prefix in $WINEPREFIX (once)..." >&2
    wineboot -i >/dev/null 2>&1 || true
    # Every program shares one virtual desktop: Wine then draws captions and borders itself and
    # keeps one Z-order, as Windows does.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
    # The display's DPI is read when the desktop starts, so it is set before the first one.
    if [ "$dpi" != 96 ]; then
        for key in 'HKCU\Control Panel\Desktop' \
                   'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
            wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
        done
    fi
    wineserver -w
    touch "$WINEPREFIX/.tvix-ready"
fi

# Wine's own fonts (Marlett draws the caption buttons, Tahoma and MS Sans Serif the dialogs) are
# not placed in a prefix made here; without them the labels are set in a stand-in font.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ] && [ ! -f "$fonts/marlett.ttf" ]; then
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/* "$fonts/"
fi

# A persistent server keeps each program's start short.
wineserver -p
# The desktop process starts here, detached from the command's output: started on demand by the
# first program instead, it would hold the command's output open (and ctest waiting) to the end.
wine explorer /desktop=Default,1280x1024 </dev/null >/dev/null 2>&1 &
for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q 'Wine desktop' && break
    sleep 0.1
done
"$@"
