#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  locales
  # Object lists keep their order and indexes inside their elements: Boost.Intrusive (headers).
  libboost-dev
  # Desktop program: Qt 6 Widgets (Core, Gui, Widgets, PrintSupport, Test, offscreen plugin) and a
  # font family with a fixed-pitch face (DejaVu Sans Mono), which "monospace" resolves to for the
  # fixed-pitch windows and their tests; other installed fonts do not change that choice.
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
  # The status bar's lock-key indicators: Xlib and its keyboard extension.
  libx11-dev
  # Start-up: fontconfig, started by the program itself when the user's font configuration must
  # be left unread.
  libfontconfig-dev
  # Window placement under a real window manager: a virtual X server and a small window manager
  # that frames windows as desktops do (tests start both on a free display).
  xvfb openbox
  # Fuzz targets: clang with libFuzzer and the sanitizer runtimes.
  clang libclang-rt-14-dev
  # DHCP/BootP server tests: network namespaces and a real DHCP client (busybox udhcpc).
  busybox iproute2
  # File transfer engine: libcurl's FTP client; its tests' device FTP peer runs on pyftpdlib.
  libcurl4-openssl-dev python3-pyftpdlib curl
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The codecs are also tested under a decimal-comma locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  if [ -w /etc/locale.gen ]; then
    sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  fi
fi
