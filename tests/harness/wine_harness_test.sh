#!/usr/bin/env bash
# Checks that a fresh prefix is sandboxed (no links into the real home, menu builder
# off, fonts mapped, unmanaged windows) and that the device and registry helpers work.
set -u
. "$(dirname "$0")/../../scripts/wine-lib.sh"
fail=0
wine_env
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }

pfx=$(wine_prefix_new)
trap 'wine_prefix_drop "$pfx"' EXIT
export WINEPREFIX=$pfx

check "HOME is kept inside the harness folder" '[[ "$HOME" == "$TOUCH_WINE_ROOT"/* ]]'
check "no user folder is a symlink" '[ -z "$(find "$pfx/drive_c/users" -maxdepth 2 -type l)" ]'
check "desktop is a real folder of the prefix" '[ -d "$(wine_user_folder Desktop)" ] && [ ! -L "$(wine_user_folder Desktop)" ]'
check "winemenubuilder disabled" '[[ "$WINEDLLOVERRIDES" == *winemenubuilder.exe=d* ]]'
check "Arial mapped to a CJK-capable family" 'grep -q "\"Arial\"=\"WenQuanYi Micro Hei\"" "$pfx/user.reg"'
check "windows unmanaged" 'grep -q "\"Managed\"=\"N\"" "$pfx/user.reg"'

wine_import_touch_device "$pfx"
check "touch device imported" \
  '[ "$(wine_reg_query32 "HKLM\\System\\CurrentControlSet\\Enum\\USB\\VID_1A2B&PID_3C4D\\0001" ClassGUID)" = "{36fc9e60-c465-11cf-8056-444553540000}" ]'
check "missing value reported as missing" '! wine_reg_query32 "HKLM\\Software\\NoSuchKeyHere" Nothing'
check "the default prefix is a 64-bit Windows" 'grep -qx "#arch=win64" "$pfx/system.reg"'
wine_prefix_drop "$pfx"

# A 32-bit Windows: a template of its own, sandboxed the same way.
pfx=$(TOUCH_WINE_ARCH=win32 wine_prefix_new)
export WINEPREFIX=$pfx
check "the 32-bit prefix is a 32-bit Windows" 'grep -qx "#arch=win32" "$pfx/system.reg" && [ ! -d "$pfx/drive_c/windows/syswow64" ]'
check "the 32-bit template is kept apart" '[ -d "$TOUCH_WINE_ROOT/template-win32" ] && [ -d "$TOUCH_WINE_ROOT/template" ]'
check "the 32-bit prefix has one Program Files" '[ -d "$pfx/drive_c/Program Files" ] && [ ! -e "$pfx/drive_c/Program Files (x86)" ]'
check "no user folder of the 32-bit prefix is a symlink" '[ -z "$(find "$pfx/drive_c/users" -maxdepth 2 -type l)" ]'
check "Arial mapped in the 32-bit prefix" 'grep -q "\"Arial\"=\"WenQuanYi Micro Hei\"" "$pfx/user.reg"'
check "a program in the 32-bit prefix runs on an x86 Windows" \
  '[ "$(TOUCH_WINE_ARCH=win32 && wine_env && cd "$TOUCH_WINE_ROOT" && wine cmd /c echo %PROCESSOR_ARCHITECTURE% 2>/dev/null | tr -d "\r")" = x86 ]'
check "an unknown architecture is refused" '! (TOUCH_WINE_ARCH=arm wine_env 2>/dev/null)'

exit $fail
