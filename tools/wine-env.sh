# Sourced by the other scripts: a Wine prefix of the build tree's own and an X display.
#   wine_prefix_ready DIR   makes the prefix DIR once (wineboot, virtual desktop with taskbar)
#   display_ready           sets DISPLAY, starting an Xvfb of our own when none is set
# Both are safe to call from several processes at once.

export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Starts Xvfb on a free display number and prints that number and the server's process.
# Xvfb picks the number itself and writes it once it is ready: two scripts starting a
# server at the same moment (another build tree's tests, run.sh) could otherwise both find
# the same number free, and the one whose server lost would go on with the other's display.
start_xvfb() {
  local out pid n=""
  out="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do
    if [ "$(wc -l <"$out")" -gt 0 ]; then
      n="$(head -n 1 "$out")"
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$out"
  if [ -z "$n" ]; then
    kill "$pid" 2>/dev/null || true
    echo "Xvfb did not start" >&2
    return 1
  fi
  echo "$n $pid"
}

display_ready() {
  [ -n "${DISPLAY:-}" ] && return 0
  local state="$repo_root/build/xvfb.display"
  mkdir -p "$repo_root/build"
  exec 8>"$state.lock"
  flock 8
  if [ -f "$state" ]; then
    read -r n pid <"$state"
    if kill -0 "$pid" 2>/dev/null; then
      export DISPLAY=":$n"
      flock -u 8
      return 0
    fi
  fi
  read -r n pid < <(start_xvfb)
  echo "$n $pid" >"$state"
  export DISPLAY=":$n"
  flock -u 8
}

wine_prefix_ready() {
  mkdir -p "$(dirname "$1")"
  # Wine takes only absolute prefix paths.
  local prefix
  prefix="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  exec 9>"$prefix.lock"
  flock 9
  # A prefix older than the installed Wine is brought up to date by the first program
  # started in it, which rewrites Wine's libraries in place; the end-to-end tests' copies
  # share those with their template, so an old prefix is made anew instead.
  local inf=/usr/share/wine/wine.inf stamp=""
  [ -f "$prefix/.update-timestamp" ] && stamp="$(head -n 1 "$prefix/.update-timestamp" | tr -d "\r")"
  if [ ! -f "$prefix/.dabrelle-ready-fonts" ] ||
     { [ -f "$inf" ] && [ "$stamp" != "$(stat -c %Y "$inf")" ]; }; then
    rm -rf "$prefix"
    WINEPREFIX="$prefix" wineboot -i >/dev/null 2>&1
    # Debian's Wine does not find the fonts of fonts-wine by itself (among them Marlett,
    # which draws the caption buttons, and MS Sans Serif): give the prefix its own copies.
    if [ -d /usr/share/wine/fonts ]; then
      cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
    fi
    # Every program of the prefix runs in one virtual desktop with a taskbar.
    WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
    WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1024x768 /f >/dev/null 2>&1
    WINEPREFIX="$prefix" wineserver -w
    touch "$prefix/.dabrelle-ready-fonts"
  fi
  flock -u 9
}
