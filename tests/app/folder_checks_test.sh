#!/usr/bin/env bash
# setup.exe given an install folder it cannot use, each scenario in a fresh prefix:
#   path-unattended  license accepted, device present, a Path of 260 or 300
#                    characters, with a trailing dot or blank, or a share: each run
#                    ends with 1603 before any change, its run log naming the value
#                    and the reason; the settings file stays as it was
#   path-attended    the same Path with the License page shown: the wizard keeps
#                    the default folder, and Agree installs there; 0
#   folder_checks_test.sh SETUP_EXE TOUCHPLUG_EXE OUT_DIR SCENARIO
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
export TOUCHPLUG_EXE=$(realpath "$2")
scenario=$4
gui_begin "$1" "$3"

expect_line() {
  tr -d '\r' < "$1" | grep -Fq -- "$2" || { cat "$1" >&2; gui_fail "$scenario: no line holds: $2"; }
}

# The run log's folder, where a Log given by name goes.
logs=$WINEPREFIX/drive_c/windows/temp/OrvanelV5
long260="C:\\$(printf 'a%.0s' $(seq 257))"
long300="C:\\$(printf 'b%.0s' $(seq 297))"
# value|the reason the log gives
refused=(
  "$long260|it is 260 characters long; at most 259 fit"
  "$long300|it is 300 characters long; at most 259 fit"
  'C:\Touch.|the folder name "Touch." is no plain name'
  'C:\Touch |the folder name "Touch " is no plain name'
  '\\server\share\Touch|it names a network share, not a local drive'
)

case $scenario in
  path-unattended)
    gui_import_device
    ( cd "$WINEPREFIX" && find . | sort ) > "$GUI_OUT/$scenario-before.txt"
    for entry in "${refused[@]}"; do
      value=${entry%%|*}
      reason=${entry#*|}
      gui_settings "Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" Path=\"$value\" Log=\"setup.log\""
      before=$(sha256sum < "$GUI_DIR/script.ini")
      rm -f "$logs/setup.log"
      gui_start
      expect_exit 1603 60
      log=$logs/setup.log
      expect_line "$log" "settings: Path \"$value\" cannot be used: $reason"
      expect_line "$log" "exit code 1603: the installation failed and was rolled back (the install folder cannot be used)"
      ! tr -d '\r' < "$log" | grep -q 'phase: ' || gui_fail "$value: the installation began"
      [ "$(sha256sum < "$GUI_DIR/script.ini")" = "$before" ] || gui_fail "$value: script.ini was rewritten"
      gui_nothing_installed || gui_fail "$value: something was installed"
    done
    ( cd "$WINEPREFIX" && find . | sort ) > "$GUI_OUT/$scenario-after.txt"
    # Nothing in the prefix changed but Wine's own registry files and the run log.
    added=$(comm -13 "$GUI_OUT/$scenario-before.txt" "$GUI_OUT/$scenario-after.txt" |
      grep -v -e '\.reg$' -e '^./drive_c/setup' -e '^./drive_c/windows/temp/OrvanelV5')
    [ -z "$added" ] || gui_fail "new files or folders: $added"
    ;;
  path-attended)
    gui_import_device
    gui_settings "Lang=\"English\" EndUserLicense=\"Disagree\" ShowPanel=\"No\" HID=\"1\" Path=\"C:\\Touch.\""
    gui_start
    gui_wait_window
    gui_click agree
    expect_exit 0 90
    gui_installed || gui_fail "not installed in the default folder"
    [ ! -e "$WINEPREFIX/drive_c/Touch" ] || gui_fail "a folder was made for the refused Path"
    ;;
  *) gui_fail "unknown scenario $scenario" ;;
esac
gui_log "PASS $scenario"
