# Wine harness, sourced by the test and demo scripts.
#
# A template prefix is prepared once per machine state (HOME kept out, winemenubuilder
# off, user-folder links replaced by real folders, fonts and font replacements,
# Managed=N) and every test program gets a fresh copy of it; a 32-bit Windows
# (TOUCH_WINE_ARCH=win32) has a template of its own. Nothing here touches the real
# ~/.wine or $HOME.

_touch_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TOUCH_WINE_ROOT=${TOUCH_WINE_ROOT:-$_touch_top/build/wine}
TOUCH_WINE_TEMPLATE_VERSION=3

# Prefixes are 64-bit Windows unless TOUCH_WINE_ARCH=win32 asks for a 32-bit one,
# which has a template of its own (and no WOW6432Node, no Program Files (x86)).
wine_arch() {
  case ${TOUCH_WINE_ARCH:-win64} in
    win64 | win32) echo "${TOUCH_WINE_ARCH:-win64}" ;;
    *) echo "wine: TOUCH_WINE_ARCH must be win64 or win32, not '$TOUCH_WINE_ARCH'" >&2; return 1 ;;
  esac
}

# The template of the current architecture.
wine_template_dir() {
  if [ "$(wine_arch)" = win32 ]; then echo "$TOUCH_WINE_ROOT/template-win32"; else echo "$TOUCH_WINE_ROOT/template"; fi
}

wine_env() {
  # Wine must never see the real home folder.
  export HOME=$TOUCH_WINE_ROOT/home
  mkdir -p "$HOME"
  WINEARCH=$(wine_arch) || return 1
  export WINEARCH
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
  unset WINELOADER WINESERVER
}

# Runs a wine tool from a neutral folder: wine reg/sc/net first look for an exe of
# that name in the current folder.
wine_tool() {
  (cd "$TOUCH_WINE_ROOT" && wine "$@")
}

_wine_prepare_template() {
  local t=$1
  rm -rf "$t"
  mkdir -p "$t"
  WINEPREFIX=$t wineboot -i >/dev/null 2>&1
  WINEPREFIX=$t wineserver -w
  local l
  for l in "$t"/drive_c/users/*/*; do
    if [ -L "$l" ]; then rm "$l" && mkdir "$l"; fi
  done
  mkdir -p "$t/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$t/drive_c/windows/Fonts/" 2>/dev/null || true
  cp /usr/share/fonts/truetype/liberation/*.ttf "$t/drive_c/windows/Fonts/" 2>/dev/null || true
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$t/drive_c/windows/Fonts/" 2>/dev/null || true
  # GDI+ under Wine has no font fallback: Arial maps to a family that also covers
  # Chinese and Korean, so every language of the installer renders in tests.
  cat > "$t/drive_c/setup.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="WenQuanYi Micro Hei"
"Microsoft Sans Serif"="WenQuanYi Micro Hei"
"Tahoma"="WenQuanYi Micro Hei"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"winemenubuilder.exe"=""
REG
  (cd "$t" && WINEPREFIX=$t wine regedit /S 'C:\setup.reg' >/dev/null 2>&1)
  WINEPREFIX=$t wineserver -w
  WINEPREFIX=$t wineserver -k 2>/dev/null || true
  rm -f "$t/drive_c/setup.reg" "$t/wineserver"
  echo "$TOUCH_WINE_TEMPLATE_VERSION" > "$t/.touch-template"
}

# Prepares the template once; concurrent callers wait for the first one.
wine_template_ensure() {
  wine_env || return 1
  mkdir -p "$TOUCH_WINE_ROOT"
  local t
  t=$(wine_template_dir)
  (
    flock 9
    if [ "$(cat "$t/.touch-template" 2>/dev/null)" != "$TOUCH_WINE_TEMPLATE_VERSION" ]; then
      echo "wine: preparing $WINEARCH template prefix" >&2
      _wine_prepare_template "$t.new"
      rm -rf "$t"
      mv "$t.new" "$t"
    fi
  ) 9>"$t.lock"
}

# Prints the path of a fresh prefix copied from the template. Callers run wine_env
# in their own shell first: this function runs in a command substitution.
wine_prefix_new() {
  wine_template_ensure || return 1
  mkdir -p "$TOUCH_WINE_ROOT/prefixes"
  local p
  p=$(mktemp -d "$TOUCH_WINE_ROOT/prefixes/p.XXXXXX")
  cp -a "$(wine_template_dir)/." "$p/"
  echo "$p"
}

wine_prefix_drop() {
  local p=$1 pid
  [ -n "$p" ] && [ -d "$p" ] || return 0
  WINEPREFIX=$p wineserver -k 2>/dev/null || true
  # Now and then a wineserver outlives its kill, one of its processes stuck, and
  # waiting for it would hold a finished test until its time runs out: after 30 s
  # every process of the prefix is ended hard.
  if ! WINEPREFIX=$p timeout 30 wineserver -w 2>/dev/null; then
    for pid in $(pgrep -f 'wineserver|\.exe|wine-preloader' 2>/dev/null); do
      { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$p" && kill -9 "$pid" 2>/dev/null || true
    done
  fi
  rm -rf "$p"
}

# Imports the keys under which SetupAPI lists the simulated touch device
# (USB VID_1A2B&PID_3C4D) as a present USB device interface.
wine_import_touch_device() {
  local p=${1:-$WINEPREFIX}
  local reg="$p/drive_c/touch-device.reg"
  cat > "$reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Enum\USB\VID_1A2B&PID_3C4D\0001]
"ClassGUID"="{36fc9e60-c465-11cf-8056-444553540000}"

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\DeviceClasses\{a5dcbf10-6530-11d2-901f-00c04fb951ed}\##?#USB#VID_1A2B&PID_3C4D#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}]
"DeviceInstance"="USB\\VID_1A2B&PID_3C4D\\0001"

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\DeviceClasses\{a5dcbf10-6530-11d2-901f-00c04fb951ed}\##?#USB#VID_1A2B&PID_3C4D#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}\#]
"SymbolicLink"="\\\\?\\USB#VID_1A2B&PID_3C4D#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\DeviceClasses\{a5dcbf10-6530-11d2-901f-00c04fb951ed}\##?#USB#VID_1A2B&PID_3C4D#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}\#\Control]
"Linked"=dword:00000001
REG
  (cd "$p" && WINEPREFIX=$p wine regedit /S 'C:\touch-device.reg' >/dev/null 2>&1)
  rm -f "$reg"
}

# wine_set_dpi DPI: the screen's DPI for the programs of the prefix (96 is 100 %,
# 144 is 150 %, 192 is 200 %). Wine 8 honours LogPixels under
# HKCU\Control Panel\Desktop, and also one under
# HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts: either
# alone sets it, and a program started afterwards sees it at once, with no
# restart of the prefix. Wine gives every monitor this one DPI.
wine_set_dpi() {
  wine_tool reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

# wine_reg_query32 KEY VALUE: prints the data of a value as a 32-bit program sees it.
# Exit status 1 when the value is missing.
wine_reg_query32() {
  local out
  out=$(wine_tool reg query "$1" /v "$2" 2>/dev/null | tr -d '\r') || return 1
  echo "$out" | awk -v v="$2" '$1 == v { sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print; found=1 } END { exit !found }'
}

# wine_user_folder NAME: the Linux path of a folder of the prefix's user
# (Desktop, AppData/Roaming/Microsoft/Windows/Start Menu/Programs, ...).
wine_user_folder() {
  local p=${WINEPREFIX:?}
  local u
  u=$(ls "$p/drive_c/users" | grep -vx Public | head -1)
  echo "$p/drive_c/users/$u/$1"
}

# Starts Xvfb on a free display, exports DISPLAY, and records its pid in TOUCH_XVFB_PID.
# The screen is 1280 x 800 unless TOUCH_XVFB_SCREEN gives another WIDTHxHEIGHT.
# Without a number the server picks a free display itself and names it (-displayfd):
# two tests that start their displays at the same moment never share one.
xvfb_start() {
  local n=${1:-} screen="${TOUCH_XVFB_SCREEN:-1280x800}x24" named i
  if [ -n "$n" ]; then
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    TOUCH_XVFB_PID=$!
  else
    named=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$named" >/dev/null 2>&1 &
    TOUCH_XVFB_PID=$!
    for i in $(seq 100); do
      n=$(tr -dc 0-9 <"$named")
      [ -n "$n" ] && break
      kill -0 "$TOUCH_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    rm -f "$named"
    if [ -z "$n" ]; then
      echo "xvfb: no display came up" >&2
      return 1
    fi
  fi
  export DISPLAY=":$n"
  for i in $(seq 50); do
    [ -e /tmp/.X11-unix/X$n ] && return 0
    sleep 0.1
  done
  echo "xvfb: display :$n did not come up" >&2
  return 1
}

xvfb_stop() {
  [ -n "${TOUCH_XVFB_PID:-}" ] && kill "$TOUCH_XVFB_PID" 2>/dev/null
  wait "${TOUCH_XVFB_PID:-}" 2>/dev/null || true
  TOUCH_XVFB_PID=
}
