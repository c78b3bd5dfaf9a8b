#!/usr/bin/env bash
# The installed layout and the Debian package, from a built build folder:
#   check_install.sh BUILD_DIR MODULE_DIR APP_ID
# (MODULE_DIR: the modules' folder under the prefix, such as lib/x86_64-linux-gnu/tessitype;
# APP_ID: the desktop's name for the program.) Installs into a temporary DESTDIR with the prefix
# /usr and checks that every file is in its place, that the desktop entry and the AppStream
# metadata pass their validators, and that the installed programs find their modules and data and
# open every picture type the desktop entry claims; then makes the package with cpack and checks
# its name, its file list, its dependencies, and what lintian says of it.
set -euo pipefail

build=$1
modules=usr/$2
id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() { echo "check_install: $*" >&2; fail=1; }

expected=(
  usr/bin/tessitype usr/bin/tessitype-convert usr/bin/tessitype-banner
  "$modules/libtessitype-core.so" "$modules/libtessitype-pictures.so"
  "$modules/tessitype-magick.so" "$modules/tessitype-convert-render.so"
  usr/share/tessitype/language/English.ini usr/share/tessitype/language/Russian.ini
  usr/share/tessitype/language/French.ini usr/share/tessitype/language/Arabic.ini
  usr/share/tessitype/images/logo.png usr/share/tessitype/images/wizard.jpg
  "usr/share/tessitype/Help - EN.html" "usr/share/tessitype/Help - RU.html"
  "usr/share/tessitype/Help - FR.html" "usr/share/tessitype/Help - AR.html"
  usr/share/tessitype/manual/style.css
  "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/tessitype.1.gz usr/share/man/man1/tessitype-convert.1.gz
  usr/share/man/man1/tessitype-banner.1.gz
  usr/share/doc/tessitype/copyright usr/share/doc/tessitype/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done

# The install.
DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
for file in "${expected[@]}"; do
  [ -f "$work/root/$file" ] || problem "not installed: $file"
done
# Nothing for developers, nothing beside the programs.
leftovers=$(cd "$work/root" && find . -name '*.a' -o -name '*.h' -o -path './usr/bin/*.so' -o -path './usr/bin/language*')
[ -z "$leftovers" ] || problem "installed but not wanted: $leftovers"
entry=$work/root/usr/share/applications/$id.desktop
grep -qx 'Exec=tessitype %F' "$entry" || problem "the desktop entry does not start the installed program with the files"
grep -qx "Icon=$id" "$entry" || problem "the desktop entry does not name the theme icon"
# Clean means silent: hints count too. --no-net: the screenshots' addresses are not fetched.
said=$(desktop-file-validate "$entry" 2>&1) && [ -z "$said" ] ||
  problem "desktop-file-validate: $said"
said=$(appstreamcli validate-tree --pedantic --no-net --explain "$work/root" 2>&1) &&
  ! grep -Eq '^ *[EWIP]: ' <<<"$said" || problem "appstreamcli validate-tree: $said"
# The screenshots are the manual's, as the web site publishes the manual beside its pages.
metainfo=$work/root/usr/share/metainfo/$id.metainfo.xml
shots=$(sed -n 's|.*<image [^>]*>https://[^<]*/manual/\([^<]*\)</image>.*|\1|p' "$metainfo")
[ "$(grep -c '<image ' "$metainfo")" -eq "$(wc -w <<<"$shots")" ] && [ -n "$shots" ] ||
  problem "a screenshot in the AppStream metadata is not one of the manual's"
for shot in $shots; do
  [ -f "$work/root/usr/share/tessitype/manual/$shot" ] || problem "no manual picture $shot"
done
for packed in usr/share/man/man1/tessitype-convert.1.gz usr/share/doc/tessitype/changelog.gz; do
  gzip -t "$work/root/$packed" || problem "not gzip: $packed"
done

# The installed converter finds its Qt module for pictures and the ImageMagick module for GIF,
# started by its name from PATH in another folder, as users start it.
bin=$work/root/usr/bin
"$bin/tessitype-convert" --version | grep -q '^tessitype-convert (Tessitype ' || problem "--version"
(cd "$work" && PATH="$bin:$PATH" tessitype-convert -f png -w 12 -o "$work/art.png" \
  "$work/root/usr/share/tessitype/images/rose.gif") || problem "the installed converter failed"
[ -s "$work/art.png" ] || problem "the installed converter wrote no picture"
"$bin/tessitype-banner" --version >/dev/null || problem "the installed banner tool failed"

# Every picture type the desktop entry offers to open, written by ImageMagick and read by the
# installed converter (the window reads pictures through the same library).
declare -A sample=(
  [image/jpeg]=jpg [image/png]=png [image/gif]=gif [image/bmp]=bmp [image/tiff]=tif
  [image/vnd.zbrush.pcx]=pcx [image/vnd.microsoft.icon]=ico [image/x-win-bitmap]=cur
  [image/x-tga]=tga [image/x-portable-anymap]=pnm [image/x-portable-bitmap]=pbm
  [image/x-portable-graymap]=pgm [image/x-portable-pixmap]=ppm [image/vnd.wap.wbmp]=wbmp
  [image/jp2]=jp2 [image/x-jp2-codestream]=j2k
)
magick=$(command -v convert-im6.q16 || command -v convert)
types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' ')
[ -n "$types" ] || problem "the desktop entry lists no picture types"
for type in $types; do
  ext=${sample[$type]:-}
  [ -n "$ext" ] || { problem "no sample picture for $type"; continue; }
  "$magick" -size 24x16 gradient:red-blue "$work/sample.$ext"
  "$bin/tessitype-convert" -f txt -w 8 -o "$work/sample.txt" "$work/sample.$ext" ||
    problem "the desktop entry offers $type, which the converter does not open"
done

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

# lintian: no error and no warning (information is allowed).
said=$(lintian --fail-on error,warning --tag-display-limit 0 "${deb[0]}" 2>&1) ||
  problem "lintian: $said"
grep -E '^[EW]: ' <<<"$said" && problem "lintian finds fault with the package"

exit $fail
