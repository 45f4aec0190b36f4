#!/bin/sh
# Starts the editor from the program folder the build laid out (the compiler, the player
# core and its descriptor, the template "defaultAnimated.scc" and the tutorial lie beside it).
# With "sample", builds the sample show into a screensaver and plays it instead.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$top/$build" ;; esac
program="$build/program"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the editor on (DISPLAY is not set)." >&2
    exit 1
fi

if [ "${2:-}" = "sample" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT INT TERM
    cp "$program/Kelbrin" "$work/"
    cp "$program/Vantel" "$work/Ostrel.scr"
    cp "$top/samples/sample-show.scc" "$work/defaultscript.scc"
    mkdir -p "$work/samples"
    cp -r "$top/samples/media" "$work/samples/"
    (cd "$work" && ./Kelbrin) && echo
    echo "Playing the sample screensaver: press a key, click or move the mouse to end it."
    "$work/newScreensaver.scr"
    exit 0
fi

cd "$program"
exec "./Brel Screensaver Editor"
