#!/usr/bin/env bash
# Installs what is missing, builds both trees and runs every test: the window-free unit
# tests natively (with the sanitizers and the fuzzer), then the unit, Win32 and end-to-end
# tests of the Windows build under Wine. Ends with CTest's summary; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

jobs="$(nproc)"
# A warning fails the build here. The shipped program has a tree of its own (the win32
# thread model); the end-to-end tests and the benchmark of the win32 tree run it.
cmake --preset native -DDABRELLE_WERROR=ON >/dev/null
cmake --build --preset native -j "$jobs"
cmake --preset program -DDABRELLE_WERROR=ON >/dev/null
cmake --build --preset program -j "$jobs"
cmake --preset win32 -DDABRELLE_WERROR=ON >/dev/null
cmake --build --preset win32 -j "$jobs"

. tools/wine-env.sh
# One display and one prefix for the in-process Wine tests; every end-to-end test makes
# its own of both.
if [ -z "${DISPLAY:-}" ]; then
  read -r n xvfb_pid < <(start_xvfb)
  export DISPLAY=":$n"
fi
export WINEPREFIX="$repo_root/build/wineprefix"
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
wine_prefix_ready "$WINEPREFIX"

status=0
# --no-tests=error: a level that registered no test fails the run instead of passing empty.
ctest --test-dir build/native --no-tests=error --output-on-failure -j "$jobs" || status=1
# The in-process Wine tests move the pointer and time mouse repeats: they run on a quiet
# machine, before the end-to-end tests load it. Each level is its own call, so that each
# must have tests of its own.
for level in unit win32 bench; do
  ctest --test-dir build/win32 -L "^$level\$" --no-tests=error --output-on-failure -j 2 || status=1
done
ctest --test-dir build/win32 -L '^e2e$' --no-tests=error --output-on-failure -j "$jobs" || status=1
exit "$status"
