#!/bin/sh
# Builds the sample show into a screensaver with the compiler and plays it full screen:
# a private program folder gets the compiler, the player core as "Ostrel.scr", the sample
# script as the hand-over script and the sample media; everything is removed afterwards.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
program="$top/${1:-build}/program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

cp "$program/Kelbrin" "$work/"
cp "$program/Vantel" "$work/Ostrel.scr"
cp "$top/samples/sample-show.scc" "$work/defaultscript.scc"
mkdir -p "$work/samples"
cp -r "$top/samples/media" "$work/samples/"

(cd "$work" && ./Kelbrin) && echo
if [ -z "${DISPLAY:-}" ]; then
    echo "No display: the screensaver was built as $work/newScreensaver.scr but cannot be shown here."
    exit 0
fi
echo "Playing the sample screensaver: press a key, click or move the mouse to end it."
"$work/newScreensaver.scr"
