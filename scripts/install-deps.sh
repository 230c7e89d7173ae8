#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and tests with.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libdeflate-dev libwebp-dev libtiff-dev libgif-dev libheif-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  # The translations: gettext extracts and compiles them; a font with Japanese and
  # Chinese glyphs; Qt's own words (the file dialog) in each language.
  gettext fonts-wqy-zenhei qt6-translations-l10n
  qt6-base-dev xdg-utils
  # Qt's window-system interface, for the tests' touch contacts of a given size.
  qt6-base-private-dev
  # Qt's configuration looks for XKB; the Wayland platform for Wayland desktops.
  libxkbcommon-dev qt6-wayland
  # Checks of what is installed: the desktop entry, the metainfo, the man page, the package.
  desktop-file-utils appstream groff-base dpkg-dev lintian
  # A headless Wayland compositor for the Qt tests under Wayland.
  weston
  # The accessibility bus, pyatspi and a virtual X screen: the program as a screen reader sees it.
  at-spi2-core dbus-daemon dbus-bin python3-pyatspi xvfb
  # The print tests read the printed PDF's page with pdftoppm.
  poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  # Other programs' readers, for the tests that reopen written files in them.
  webp libtiff-tools giflib-tools imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
