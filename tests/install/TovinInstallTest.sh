#!/usr/bin/env bash
# Installs the editor into a fresh prefix and starts the installed program on the simulated
# instrument: it must run from there (its library, its data) and synchronise.
#   TovinInstallTest.sh BUILD-DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/Tovin "share/qjx-editor/Touch Curve/01_Zelvo_normal.tcv" share/qjx-editor/QJX_Editor_OM_DE_R100.pdf \
         share/applications/com.zelvo.QJXEditor.desktop share/metainfo/com.zelvo.QJXEditor.metainfo.xml \
         share/icons/hicolor/scalable/apps/com.zelvo.QJXEditor.svg share/man/man1/Tovin.1.gz \
         share/doc/qjx-editor/copyright share/doc/qjx-editor/changelog.Debian.gz; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/com.zelvo.QJXEditor.desktop"
else
  echo "desktop-file-validate is not installed: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/com.zelvo.QJXEditor.metainfo.xml"
else
  echo "appstreamcli is not installed: metainfo not validated"
fi

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
output=$(cd "$work" && env -u TOVIN_SIMULATE HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen "$prefix/bin/Tovin" --simulate --screenshot "$work/shot.png")
echo "$output"
grep -q '^synchronisation: Complete$' <<<"$output"
[ -s "$work/shot.png" ]
echo "the installed editor runs and synchronises"
