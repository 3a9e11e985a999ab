#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's prefix, on an X display
# (an Xvfb of our own when DISPLAY is not set). ctest uses it as the emulator.
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
export WINEPREFIX="${WINEPREFIX:-$repo_root/build/wineprefix}"
display_ready
wine_prefix_ready "$WINEPREFIX"
exec wine "$@"
