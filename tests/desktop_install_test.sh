#!/usr/bin/env bash
# The program as the desktop installs it: the command line's help, version and errors;
# the desktop entry, the metainfo and the man page pass their checkers; cmake --install
# and the Debian package put every file in place.
# Usage: desktop_install_test.sh SOURCE_DIR BUILD_DIR DAUBERY
set -euo pipefail
src=$1
build=$2
exe=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/daubery-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Command line. The version is the project's one value; everything else is checked
# against what --version prints.
"$exe" --help | grep -q "^Usage: daubery" || fail "--help prints no usage"
# The command line follows the desktop's language (German here, its locale installed or
# not); a headless run stays English.
german() { env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=de_DE.UTF-8 "$@"; }
german "$exe" --help | grep -q "^Aufruf: daubery" || fail "--help ignores the desktop's language"
refused=$(german "$exe" --headless --no-such-option 2>&1 || true)
[[ $refused == *"unknown option --no-such-option"* ]] || fail "a headless run is not English: $refused"
version=$(sed -n 's/^project(Daubery VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$("$exe" --version)" = "daubery $version" ] || fail "--version: $("$exe" --version)"
grep -q "<release version=\"$version\"" "$build/desktop/org.daubery.Daubery.metainfo.xml" ||
  fail "the metainfo's release is not $version"
grep -q "^\.TH DAUBERY 1 \"[^\"]*\" \"Daubery $version\"" "$build/desktop/daubery.1" ||
  fail "the man page is not of version $version"
# Exit status of a run, with its standard error in $scratch/err.
status_of() {
  set +e
  "$@" >/dev/null 2>"$scratch/err"
  local code=$?
  set -e
  echo $code
}
code=$(status_of "$exe" --no-such-option)
[ "$code" -eq 2 ] || fail "an unknown option exits $code, not 2"
grep -q "unknown option --no-such-option" "$scratch/err" || fail "an unknown option is not named"

# The checkers of the desktop's own tools.
desktop-file-validate "$src/desktop/org.daubery.Daubery.desktop"
appstreamcli validate --no-net "$build/desktop/org.daubery.Daubery.metainfo.xml" >"$scratch/as" 2>&1 ||
  { cat "$scratch/as"; fail "appstreamcli validate"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$build/desktop/daubery.1" >"$scratch/man" 2>"$scratch/manerr" ||
  fail "the man page does not render"
[ ! -s "$scratch/manerr" ] || { cat "$scratch/manerr"; fail "the man page renders with warnings"; }
grep -q "daubery - a small raster paint program" "$scratch/man" || fail "the man page has no NAME line"

# The man page's exit statuses are the ones the program gives: each case below runs,
# and the page's entry for the status it ended with must name it.
python3 - "$scratch/man" >"$scratch/statuses" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
section = text.split("EXIT STATUS", 1)[1].split("\nENVIRONMENT", 1)[0]
for code, body in re.findall(r"^ {7}(\d+) +(.*?)(?=^ {7}\d+ |\Z)", section, re.S | re.M):
    print(code, " ".join(body.split()).replace("- ", "").lower())
PY
page_says() {
  local code=$1 words=$2
  grep -q "^$code .*$words" "$scratch/statuses" ||
    fail "the man page does not say that $words ends with $code: $(cat "$scratch/statuses")"
}
printf "start\nquit\n" >"$scratch/ok.script"
echo "no-such-line" >"$scratch/bad.script"
for case in "0|a script that ran to its end|$exe --headless --script $scratch/ok.script" \
            "2|a wrong option|$exe --no-such-option" \
            "2|no display|env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $exe" \
            "2|script that cannot be read|$exe --headless --script $scratch/missing.script" \
            "2|fails|$exe --headless --script $scratch/bad.script"; do
  IFS='|' read -r want words command <<<"$case"
  # shellcheck disable=SC2086
  code=$(status_of $command)
  [ "$code" -eq "$want" ] || fail "$command exits $code, not $want"
  page_says "$code" "$words"
done

expected=(
  usr/bin/daubery
  usr/share/applications/org.daubery.Daubery.desktop
  usr/share/metainfo/org.daubery.Daubery.metainfo.xml
  usr/share/man/man1/daubery.1.gz
  usr/share/doc/daubery/copyright
  usr/share/doc/daubery/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/org.daubery.Daubery.png")
done
languages=$(grep -v '^#' "$src/po/LINGUAS" || true)
for lang in $languages; do
  expected+=("usr/share/locale/$lang/LC_MESSAGES/daubery.mo")
done
check_root() {
  local root=$1 what=$2
  for f in "${expected[@]}"; do
    [ -f "$root/$f" ] || fail "$what: $f is missing"
  done
  for size in 16 48 256; do
    local png="$root/usr/share/icons/hicolor/${size}x${size}/apps/org.daubery.Daubery.png"
    python3 - "$png" "$size" <<'PY' || fail "$what: the ${size} pixel icon is not a ${size} x ${size} PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(32)
w, h = struct.unpack(">II", data[16:24])
sys.exit(0 if data[:8] == b"\x89PNG\r\n\x1a\n" and w == h == int(sys.argv[2]) else 1)
PY
  done
  "$root/usr/bin/daubery" --version >/dev/null || fail "$what: the installed program does not run"
  # The installed program finds its catalogues beside itself, wherever the root is.
  for lang in $languages; do
    "$root/usr/bin/daubery" --headless --language "$lang" --script "$scratch/ok.script" ||
      fail "$what: the installed program finds no $lang translation"
  done
}

# cmake --install into a scratch root.
DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >/dev/null
check_root "$scratch/installed" "cmake --install"

# The Debian package, unpacked into a scratch root.
(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >/dev/null)
deb=$(ls "$scratch"/pkg/daubery_*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is version $(dpkg-deb -f "$deb" Version)"
# Debian's own checker: no error and no warning (its notes are shown, not failed on).
command -v lintian >/dev/null || "$src/scripts/install-deps.sh" >/dev/null || fail "lintian cannot be installed"
command -v lintian >/dev/null || fail "lintian is missing; scripts/install-deps.sh installs it"
lintian --info --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1 || true
grep -E "^[EW]: " "$scratch/lintian" && fail "lintian finds faults in the package"
grep -E "^I: " "$scratch/lintian" || true
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libpng16-16 libjpeg62-turbo libdeflate0 libwebp7 libtiff6 libgif7 libheif1 \
  fonts-dejavu-core xdg-utils; do
  [[ $depends == *"$need"* ]] || fail "the package does not depend on $need: $depends"
done
dpkg-deb -x "$deb" "$scratch/unpacked"
check_root "$scratch/unpacked" "the package"
echo "installed files:"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$'
