#!/usr/bin/env bash
# The installed layout and the Debian package, from a built build folder:
#   check_install.sh BUILD_DIR
# Installs into a temporary DESTDIR with the prefix /usr and checks that every file is in its
# place and that the installed programs find their modules and data; then makes the package
# with cpack and checks its name, its file list and its dependencies.
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "check_install: $*" >&2; fail=1; }

expected=(
  usr/bin/tessitype usr/bin/tessitype-convert usr/bin/tessitype-banner
  usr/lib/tessitype/libtessitype-core.so usr/lib/tessitype/libtessitype-pictures.so
  usr/lib/tessitype/tessitype-magick.so usr/lib/tessitype/tessitype-convert-render.so
  usr/share/tessitype/language/English.ini usr/share/tessitype/language/Russian.ini
  usr/share/tessitype/language/French.ini usr/share/tessitype/language/Arabic.ini
  usr/share/tessitype/images/logo.png usr/share/tessitype/images/wizard.jpg
  "usr/share/tessitype/Help - EN.html" "usr/share/tessitype/Help - RU.html"
  "usr/share/tessitype/Help - FR.html" "usr/share/tessitype/Help - AR.html"
  usr/share/tessitype/manual/style.css
  usr/share/applications/tessitype.desktop
  usr/share/icons/hicolor/scalable/apps/tessitype.svg
  usr/share/man/man1/tessitype-convert.1.gz usr/share/man/man1/tessitype-banner.1.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/tessitype.png")
done

# The install.
DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
for file in "${expected[@]}"; do
  [ -f "$work/root/$file" ] || problem "not installed: $file"
done
# Nothing for developers, nothing beside the programs.
leftovers=$(cd "$work/root" && find . -name '*.a' -o -name '*.h' -o -path './usr/bin/*.so' -o -path './usr/bin/language*')
[ -z "$leftovers" ] || problem "installed but not wanted: $leftovers"
grep -Eqx 'Exec="?tessitype"?' "$work/root/usr/share/applications/tessitype.desktop" ||
  problem "the desktop entry does not start the installed program"
grep -qx 'Icon=tessitype' "$work/root/usr/share/applications/tessitype.desktop" ||
  problem "the desktop entry does not name the theme icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/tessitype.desktop" || problem "desktop entry"
fi
gzip -t "$work/root/usr/share/man/man1/tessitype-convert.1.gz" || problem "man page"

# The installed converter finds its Qt module for pictures and the ImageMagick module for GIF,
# started by its name from PATH in another folder, as users start it.
bin=$work/root/usr/bin
"$bin/tessitype-convert" --version | grep -q '^tessitype-convert (Tessitype ' || problem "--version"
(cd "$work" && PATH="$bin:$PATH" tessitype-convert -f png -w 12 -o "$work/art.png" \
  "$work/root/usr/share/tessitype/images/rose.gif") || problem "the installed converter failed"
[ -s "$work/art.png" ] || problem "the installed converter wrote no picture"
"$bin/tessitype-banner" --version >/dev/null || problem "the installed banner tool failed"

# The package.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=("$work"/package/tessitype_*_*.deb)
[ -f "${deb[0]}" ] || { problem "cpack made no tessitype_<version>_<arch>.deb"; exit 1; }
listed=$(dpkg-deb -c "${deb[0]}" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }')
for file in "${expected[@]}"; do
  grep -qxF "./$file" <<<"$listed" || problem "not in the package: $file"
done
depends=$(dpkg-deb -f "${deb[0]}" Depends)
for package in libqt6widgets6 libmagick++-6.q16-8 libjpeg62-turbo libpng16-16 fonts-liberation2 \
  fonts-dejavu-core qt6-qpa-plugins libqt6svg6 qt6-translations-l10n; do
  grep -q "$package" <<<"$depends" || problem "the package does not depend on $package"
done

exit $fail
