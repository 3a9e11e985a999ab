#!/usr/bin/env bash
# Installs what is missing, builds Dabrelle and starts it under Wine: on the current
# display, or on an Xvfb display of its own in a Wine virtual desktop with a taskbar.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset program >/dev/null
cmake --build --preset program
. tools/wine-env.sh
export WINEPREFIX="${WINEPREFIX:-$repo_root/build/wineprefix-run}"
if [ -z "${DISPLAY:-}" ]; then
  read -r n pid < <(start_xvfb)
  export DISPLAY=":$n"
  trap 'WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null; kill $pid 2>/dev/null' EXIT
  echo "Dabrelle runs on the virtual display $DISPLAY (for instance: xwd -root -display $DISPLAY)."
fi
wine_prefix_ready "$WINEPREFIX"
# The program keeps its settings beside itself: run a copy in the prefix's own folder.
dest="$WINEPREFIX/drive_c/Dabrelle"
mkdir -p "$dest"
cp build/program/bin/Dabrelle.exe "$dest/"
wine 'C:\Dabrelle\Dabrelle.exe'
