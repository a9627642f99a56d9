# Shell helpers of the window tests and the demo: run setup.exe in a fresh Wine
# prefix on the current X display, find its window, click its buttons by client
# coordinates, take screenshots of it, deliver the touch device's arrival and
# report what was installed. Sourced after scripts/wine-lib.sh.

GUI_TITLE="Multitouch Driver Installation"
GUI_SETUP_EXIT=
# The screen's DPI (wine_set_dpi): the window and every place in it are
# GUI_DPI / 96 times the layout's, which the coordinates below are written in.
GUI_DPI=96

# A layout length or coordinate in screen pixels, halves rounded up as the
# window rounds them.
gui_px() { echo $((($1 * GUI_DPI + 48) / 96)); }

# Layout coordinates of the buttons (the centre of each picture).
declare -A GUI_BUTTON=(
  [close]="686 13" [chinese]="180 292" [english]="236 293" [italian]="295 293"
  [german]="355 293" [korean]="415 293" [browse]="410 362" [agree]="490 362" [disagree]="570 362"
  [installnow]="570 384"
)

gui_log() { echo "[$(date +%T.%N | cut -c1-12)] $*" >&2; }
gui_fail() { gui_log "FAIL: $*"; exit 1; }

# gui_begin SETUP_EXE OUT_DIR: a fresh prefix with setup.exe in C:\setup.
# With TOUCH_GUI_OWN_DISPLAY=1 (as the tests run) it runs on an X display of its
# own: clicks land by screen position, and on a shared display they would land on
# whatever window another test shows there (a message box answered Yes), as would
# its screenshots.
GUI_OWN_XVFB=0
gui_begin() {
  GUI_SETUP_EXE=$1
  GUI_OUT=$2
  mkdir -p "$GUI_OUT"
  if [ "${TOUCH_GUI_OWN_DISPLAY:-0}" = 1 ] && [ -z "${TOUCH_XVFB_PID:-}" ]; then
    xvfb_start || gui_fail "no display of its own"
    GUI_OWN_XVFB=1
  fi
  wine_env || gui_fail "no Wine environment"
  gui_arch_paths
  GUI_PREFIX=$(wine_prefix_new) || gui_fail "no prefix"
  export WINEPREFIX=$GUI_PREFIX
  trap gui_end EXIT
  wineserver -p
  GUI_DIR=$WINEPREFIX/drive_c/setup
  mkdir -p "$GUI_DIR"
  cp "$GUI_SETUP_EXE" "$GUI_DIR/setup.exe"
}

gui_cleanup() {
  [ -n "${GUI_SETUP_PID:-}" ] && kill "$GUI_SETUP_PID" 2>/dev/null
  if [ "${TOUCH_KEEP_PREFIX:-0}" = 1 ]; then
    gui_log "prefix kept: $GUI_PREFIX"
  else
    wine_prefix_drop "$GUI_PREFIX"
  fi
  if [ "$GUI_OWN_XVFB" = 1 ]; then
    xvfb_stop
    GUI_OWN_XVFB=0
  fi
}

gui_end() {
  local rc=$?
  gui_cleanup
  exit $rc
}

# gui_settings 'Lang="Deutsch" EndUserLicense="Disagree" ...': script.ini beside setup.exe.
gui_settings() {
  printf '<?xml version="1.0" ?>\n<Unattended %s />\n' "$1" > "$GUI_DIR/script.ini"
}

gui_import_device() { wine_import_touch_device "$WINEPREFIX"; }

# gui_hold HOLDER_EXE NAME: another program holds the product file NAME open
# without sharing (the product folder is made first); its process in GUI_HOLDER.
gui_hold() {
  local win i
  win="C:\\$(printf '%s' "${GUI_PRODUCT#drive_c/}" | tr / '\\')\\$2"
  mkdir -p "$WINEPREFIX/$GUI_PRODUCT"
  ( cd "$TOUCH_WINE_ROOT" && exec wine "$1" "$win" ) &
  GUI_HOLDER=$!
  for ((i = 0; i < 300; i++)); do [ -e "$WINEPREFIX/$GUI_PRODUCT/$2" ] && break; sleep 0.1; done
  kill -0 "$GUI_HOLDER" 2>/dev/null || gui_fail "$2 is not held"
}

# Starts setup.exe in the background; its exit code lands in GUI_SETUP_EXIT.
gui_start() {
  GUI_START_NS=$(date +%s%N)
  ( cd "$GUI_DIR" && exec wine setup.exe ) &
  GUI_SETUP_PID=$!
}

# Wine passes a Windows exit code on modulo 256: 1602, 1603 and 1618 arrive as
# 66, 67 and 82 and are mapped back.
gui_exit_code() {
  case $1 in 66) echo 1602 ;; 67) echo 1603 ;; 82) echo 1618 ;; *) echo "$1" ;; esac
}

# The program's exit code.
gui_wait_exit() {
  local limit=${1:-60} i rc
  for ((i = 0; i < limit * 10; i++)); do
    if ! kill -0 "$GUI_SETUP_PID" 2>/dev/null; then
      wait "$GUI_SETUP_PID"
      rc=$?
      GUI_SETUP_PID=
      rc=$(gui_exit_code "$rc")
      GUI_SETUP_EXIT=$rc
      gui_log "setup.exe ended with $rc"
      return 0
    fi
    sleep 0.1
  done
  gui_fail "setup.exe still running after ${limit}s"
}

# expect_exit CODE [LIMIT]: setup.exe ends within LIMIT seconds (90) with CODE.
expect_exit() {
  gui_wait_exit "${2:-90}"
  [ "$GUI_SETUP_EXIT" = "$1" ] || gui_fail "${scenario:-setup.exe}: exit code $GUI_SETUP_EXIT, expected $1"
}

# gui_close_box TITLE: waits up to 90 s for a message box of that title and closes
# it with Return; false when none showed before setup.exe ended.
gui_close_box() {
  local box= i
  for ((i = 0; i < 900; i++)); do
    box=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$box" ] && break
    kill -0 "$GUI_SETUP_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  [ -n "$box" ] || return 1
  gui_log "box $1 shown; closing it"
  xdotool windowactivate --sync "$box" key --window "$box" Return 2>/dev/null ||
    xdotool key --window "$box" Return
}

# Waits for the visible window and records its screen position.
gui_wait_window() {
  local limit=${1:-30} i
  for ((i = 0; i < limit * 10; i++)); do
    GUI_WID=$(xdotool search --onlyvisible --name "^${GUI_TITLE}\$" 2>/dev/null | head -1)
    if [ -n "$GUI_WID" ]; then
      gui_locate
      # The window maps at (0, 0); its first frame moves it to its place.
      [ "$GUI_X" != 0 ] || [ "$GUI_Y" != 0 ] && { sleep 0.2; gui_locate; return 0; }
    fi
    kill -0 "$GUI_SETUP_PID" 2>/dev/null || gui_fail "setup.exe ended before showing its window"
    sleep 0.1
  done
  gui_fail "no window after ${limit}s"
}

# The window's screen position and size now (a drag or the first frame moves it).
gui_locate() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$GUI_WID" 2>/dev/null)"
  GUI_X=${X:-0} GUI_Y=${Y:-0} GUI_W=${WIDTH:-0} GUI_H=${HEIGHT:-0}
}

# gui_find_window TITLE LIMIT: waits at most LIMIT seconds for a visible window
# of that exact title (a message box, a dialog) and prints its id; empty if none.
gui_find_window() {
  local i wid
  for ((i = 0; i < $2 * 10; i++)); do
    wid=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
}

gui_window_visible() { [ -n "$(xdotool search --onlyvisible --name "^${GUI_TITLE}\$" 2>/dev/null)" ]; }

# The captions a button carries in the five languages, as a screen reader reads
# them. A click on the close button does not wait: it is on every page, so its
# caption says nothing of which page has come (page-close is for a caller that
# knows the page already).
declare -A GUI_CAPTIONS=(
  [chinese]="中文" [english]="English" [italian]="Italiano" [german]="Deutsch" [korean]="한국어"
  [browse]="浏览|Browse|Sfoglia|Blättern|둘러보기"
  [agree]="同意|Agree|Accetto|Stimme zu|동의함"
  [disagree]="不同意|Disagree|Non accetto|Stimme nicht zu|동의하지 않음"
  [page-close]="关闭|Close|Chiudi|Schließen|닫기"
  [installnow]="立即安装|Install now|Installa ora|Jetzt installieren|지금 설치"
)

# The window takes no input while it fades (in, out, from page to page), and a
# click then is dropped; how long a fade lasts depends on the machine's load.
# With the MSAA probe (TOUCH_MSAA_PROBE, set by CTest) a click waits until the
# window shows the button and reads it as available, at most LIMIT seconds (60).
# Without the probe (the demo) it does not wait.
gui_wait_input() {
  local captions=${GUI_CAPTIONS[$1]:-} limit=${2:-60} rc
  [ -n "${TOUCH_MSAA_PROBE:-}" ] && [ -n "$captions" ] || return 0
  captions=$(printf '%s' "$captions" | od -An -tx1 | tr -d ' \n')
  (cd "$TOUCH_WINE_ROOT" && wine "$TOUCH_MSAA_PROBE" ready "$GUI_TITLE" "$captions" "$limit" 2>/dev/null) >/dev/null
  rc=$?
  [ "$rc" = 0 ] && return 0
  kill -0 "${GUI_SETUP_PID:-0}" 2>/dev/null || gui_fail "setup.exe ended while waiting to click $1"
  gui_fail "the button $1 takes no input after ${limit}s (probe exit $rc)"
}

# gui_click NAME: a click on the named button, once the window takes it.
gui_click() {
  gui_wait_input "$1"
  local xy=(${GUI_BUTTON[$1]})
  local x y
  x=$(gui_px "${xy[0]}") y=$(gui_px "${xy[1]}")
  gui_locate
  gui_log "click $1 at $((GUI_X + x)),$((GUI_Y + y))"
  xdotool mousemove --sync $((GUI_X + x)) $((GUI_Y + y)) click 1
}

# gui_key KEY...: key presses for the installer window.
gui_key() {
  gui_log "key $*"
  xdotool key --window "$GUI_WID" --delay 60 "$@"
}

# Moves the pointer off every button (hover changes the pictures).
gui_park_mouse() { gui_locate; xdotool mousemove --sync $((GUI_X + $(gui_px 20))) $((GUI_Y + $(gui_px 390))); }

# gui_shot NAME: the window's picture as NAME.png in the output folder.
gui_shot() {
  gui_locate
  import -window root -crop "$(gui_px 706)x$(gui_px 402)+${GUI_X}+${GUI_Y}" +repage "$GUI_OUT/$1.png" 2>/dev/null ||
    gui_fail "screenshot $1"
}

# gui_brightness X Y WIDTH HEIGHT: the mean brightness (0 to 100) of that layout
# rectangle of the window on screen now.
gui_brightness() {
  gui_locate
  local mean
  mean=$(import -window root -crop "$(gui_px "$3")x$(gui_px "$4")+$((GUI_X + $(gui_px "$1")))+$((GUI_Y + $(gui_px "$2")))" \
    +repage -format '%[fx:int(100*mean)]' info: 2>/dev/null)
  echo "${mean:-0}"
}

# True while the Device page is on screen: its colour band across the window
# (client y 330, x 140 to 560) is bright where every other page is dark there.
gui_on_device_page() { [ "$(gui_brightness 140 330 421 1)" -gt 30 ]; }

# Waits until the Device page has faded in completely (an arrival before that is
# ignored by design): its band shows during the fade-in, and the page takes input
# once the fade has ended (without the probe: half a second more, on a quiet machine).
gui_wait_device_page() {
  local start=$SECONDS
  while ((SECONDS - start < 60)); do
    if gui_on_device_page; then
      # Faded in once it takes input (the close button is its only one).
      if [ -n "${TOUCH_MSAA_PROBE:-}" ]; then gui_wait_input page-close; else sleep 0.8; fi
      return 0
    fi
    sleep 0.1
  done
  # What the window shows instead, for the failure's reader: its picture and
  # what a screen reader reads on it.
  (gui_shot device-page-missing) 2>/dev/null
  if [ -n "${TOUCH_MSAA_PROBE:-}" ]; then
    (cd "$TOUCH_WINE_ROOT" && wine "$TOUCH_MSAA_PROBE" dump "$GUI_TITLE" 2>/dev/null) | tr -d '\r' | cut -c1-160 >&2
  fi
  gui_fail "the Device page did not show"
}

# gui_probe CLASS TITLE: "visible", "hidden" or "none" for the top-level window
# found by class and by title (anything else when the two searches disagree).
gui_probe() {
  local probe=${WINDOW_PROBE_EXE:?}
  (cd "$TOUCH_WINE_ROOT" && wine "$probe" "$1" "$2" 2>/dev/null) | tr -d '\r'
}

# gui_wait_probe CLASS TITLE STATE [SECONDS]: polls until the window is in STATE.
gui_wait_probe() {
  local i got
  for ((i = 0; i < ${4:-15} * 5; i++)); do
    got=$(gui_probe "$1" "$2")
    [ "$got" = "$3" ] && return 0
    sleep 0.2
  done
  gui_log "window $1 \"$2\": $got, expected $3"
  return 1
}

# Differs between two screenshots (in pixels, ImageMagick's AE metric).
gui_diff() { compare -metric AE "$GUI_OUT/$1.png" "$GUI_OUT/$2.png" null: 2>&1 | cut -d' ' -f1; }

# gui_plug: the device's keys, then its arrival sent to the window.
gui_plug() {
  gui_import_device
  local plug=${TOUCHPLUG_EXE:?}
  ( cd "$TOUCH_WINE_ROOT" && wine "$plug" "$GUI_TITLE" ) || gui_fail "arrival not delivered"
  gui_log "device arrived"
}

# Where the sample product lands by default and where its key is, as the 32-bit
# installer sees them: a 64-bit Windows redirects both, a 32-bit one neither.
gui_arch_paths() {
  if [ "$(wine_arch)" = win32 ]; then
    GUI_PRODUCT='drive_c/Program Files/Orvanel/Touch Panel'
    GUI_KEY='HKLM\Software\OrvanelV5'
  else
    GUI_PRODUCT='drive_c/Program Files (x86)/Orvanel/Touch Panel'
    GUI_KEY='HKLM\Software\Wow6432Node\OrvanelV5'
  fi
}
gui_arch_paths

gui_installed() { [ -f "$WINEPREFIX/$GUI_PRODUCT/touchpanel.exe" ] && wine_reg_query32 "$GUI_KEY" MainAppPath >/dev/null; }
gui_nothing_installed() {
  [ ! -e "$WINEPREFIX/$GUI_PRODUCT" ] && ! wine_reg_query32 "$GUI_KEY" MainAppPath >/dev/null 2>&1 &&
    ! wine_tool sc query touchsvc >/dev/null 2>&1
}

# What the installation left behind, for a person to read.
gui_report() {
  echo "== files in C:\\Program Files (x86)\\Orvanel\\Touch Panel"
  (cd "$WINEPREFIX/$GUI_PRODUCT" 2>/dev/null && find . -type f | sort | sed 's/^\.\//  /') || echo "  (none)"
  echo "== registry HKLM\\SOFTWARE\\OrvanelV5 (32-bit view)"
  local v
  for v in Company MainAppPath LanguageID MainServiceName MainServicePath MainServiceDescription; do
    echo "  $v = $(wine_reg_query32 "$GUI_KEY" "$v" 2>/dev/null || echo '(missing)')"
  done
  echo "== uninstall entry"
  echo "  UninstallString = $(wine_reg_query32 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Touch Panel' UninstallString 2>/dev/null || echo '(missing)')"
  echo "== autostart"
  wine_tool reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' 2>/dev/null | tr -d '\r' | grep -i touch | sed 's/^ */  /' || echo "  (none)"
  echo "== service touchsvc"
  wine_tool sc query touchsvc 2>/dev/null | tr -d '\r' | grep -E 'STATE' | sed 's/^ */  /' || echo "  (missing)"
  echo "== shortcuts"
  (cd "$(wine_user_folder Desktop)" 2>/dev/null && ls *.lnk 2>/dev/null | sed 's/^/  Desktop: /')
  (cd "$(wine_user_folder 'AppData/Roaming/Microsoft/Windows/Start Menu/Programs')" 2>/dev/null &&
    find . -name '*.lnk' | sort | sed 's/^\.\//  Start menu: /')
}
