#!/bin/sh
# Installs every Debian package the project needs to build, test and run.
# Does nothing when they are all present. Run as root (or through sudo).
# (xfonts-base: the X server's core fonts, without which the player's message boxes cannot open.)
set -eu

# The editor's music and sound previews play through Qt Multimedia's FFmpeg back end (the
# libav libraries decode WAV and MP3) into PulseAudio; the preview tests run a PulseAudio server
# of their own with a silent output.
PACKAGES="
build-essential cmake pkg-config clang libclang-rt-14-dev
libgtest-dev libgmock-dev libbenchmark-dev
libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsndfile1-dev
libgl-dev libgl1-mesa-dri libglm-dev
libjpeg-dev libpng-dev zlib1g-dev
libfontconfig-dev libfreetype-dev fonts-liberation
qt6-base-dev qt6-multimedia-dev
libavcodec59 libavformat59 libswresample4 libpulse0
pulseaudio
xvfb xauth xdotool xfonts-base
locales
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi

# The number tests also run under a German locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    if ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
fi
