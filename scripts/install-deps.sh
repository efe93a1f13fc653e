#!/usr/bin/env bash
# Installs what building, running, testing and packaging the terminal needs on a
# Debian machine; further package names given as arguments are installed too (the
# screenshot script's virtual display).
set -euo pipefail
# qt6-qpa-plugins brings the window system plugins the terminal shows itself with;
# dpkg-dev (dpkg-shlibdeps) gives the package its dependencies, desktop-file-utils
# checks the desktop entry, file tells the icons' sizes, poppler-utils (pdftoppm,
# pdftotext) lets the tests look into the commissioning report, lintian checks the
# Debian package. kavrin-gateway publishes through libmosquitto; its tests run a real
# broker (mosquitto), subscribe with mosquitto-clients and make their TLS
# certificates with openssl.
packages=(cmake g++ make qt6-base-dev qt6-serialport-dev qt6-charts-dev libgl-dev qt6-qpa-plugins
          dpkg-dev desktop-file-utils file poppler-utils lintian libmosquitto-dev mosquitto mosquitto-clients
          openssl "$@")
missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
