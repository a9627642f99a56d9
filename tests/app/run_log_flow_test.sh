#!/usr/bin/env bash
# setup.exe with a settings file that asks for a run log (the Log attribute), each
# scenario in a fresh prefix, unattended with the device present:
#   log-locked      a product file held open by another program: the log names the
#                   file, the system's error and text, found before the first change,
#                   and exit code 1603
#   log-success     the log, relative to setup.exe's folder, follows the whole
#                   installation and ends with exit code 0
#   log-absent      no Log: no run log is written anywhere in the prefix, and the
#                   settings file is left as it was
#   log-unwritable  a log in a folder that does not exist: installed all the same
#   log-second-copy a second copy started while the first waits for the device
#                   ends with 1618 and adds its lines to the first copy's log,
#                   which goes on to the end of the installation
#   run_log_flow_test.sh SETUP_EXE TOUCHPLUG_EXE FILE_HOLDER_EXE OUT_DIR SCENARIO
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
export TOUCHPLUG_EXE=$(realpath "$2")
file_holder=$(realpath "$3")
scenario=$5
gui_begin "$1" "$4"

# expect_line LOG PATTERN: a line of the log matches the extended regular expression.
expect_line() {
  tr -d '\r' < "$1" | grep -Eq -- "$2" || { cat "$1" >&2; gui_fail "$scenario: no line matches: $2"; }
}

# expect_last_line LOG PATTERN: the log's last line matches.
expect_last_line() {
  tr -d '\r' < "$1" | tail -1 | grep -Eq -- "$2" || { cat "$1" >&2; gui_fail "$scenario: the last line is not: $2"; }
}

# Every line is one time-stamped event.
expect_stamped() {
  local bad
  bad=$(tr -d '\r' < "$1" | grep -Evc '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}  .')
  [ "$bad" = 0 ] || { cat "$1" >&2; gui_fail "$scenario: $bad line(s) without a time stamp"; }
}

settings='Lang="English" EndUserLicense="Agree" ShowPanel="No" HID="1" Path="C:\Program Files (x86)"'
# A log the settings name goes into the product's folder below the Windows temporary folder.
logs=$WINEPREFIX/drive_c/windows/temp/OrvanelV5

case $scenario in
  log-locked)
    gui_import_device
    gui_settings "$settings Log=\"setup run.log\""
    gui_hold "$file_holder" touchsvc.exe
    holder=$GUI_HOLDER
    gui_start
    # Even unattended, the error is shown in a box (which closes itself after 30 s);
    # the run goes on once it is closed.
    gui_close_box 'Error creating files!'
    expect_exit 1603
    kill "$holder"
    wait "$holder" 2>/dev/null
    log="$logs/setup run.log"
    [ -s "$log" ] || gui_fail "no run log"
    expect_stamped "$log"
    expect_line "$log" '  setup [0-9.]+ started: .*setup\.exe on Windows'
    expect_line "$log" '  settings .*script\.ini: language English \(1033\), license accepted'
    held='C:\\Program Files \(x86\)\\Orvanel\\Touch Panel\\touchsvc\.exe'
    # Found before the first change: no phase began, nothing was made.
    expect_line "$log" "  before any change, file can be replaced $held: failed, error 32: [A-Za-z]"
    expect_line "$log" '  installation: refused$'
    expect_last_line "$log" '  exit code 1603: the installation failed and was rolled back$'
    ! tr -d '\r' < "$log" | grep -Eq 'phase: |driver batch' || gui_fail "the log tells of steps after the failure"
    # Only the held file, which is not the installation's, is there.
    [ "$(cd "$WINEPREFIX/$GUI_PRODUCT" && find . -type f)" = ./touchsvc.exe ] ||
      gui_fail "files left: $(cd "$WINEPREFIX/$GUI_PRODUCT" && find . -type f | tr '\n' ' ')"
    ! wine_reg_query32 "$GUI_KEY" MainAppPath >/dev/null 2>&1 || gui_fail "product key left behind"
    ;;
  log-success)
    gui_import_device
    gui_settings "$settings Log=\"setup.log\""
    gui_start
    expect_exit 0
    gui_installed || gui_fail "product not installed"
    log=$logs/setup.log
    [ -s "$log" ] || gui_fail "no run log in the Windows temporary folder's product folder"
    [ ! -e "$GUI_DIR/setup.log" ] || gui_fail "a run log beside setup.exe"
    expect_stamped "$log"
    expect_line "$log" '  installation: language English \(1033\), base folder C:\\Program Files \(x86\), unattended$'
    for phase in 'write the package files' 'product key' 'drivers' 'services' 'Start-menu shortcuts' \
                 'desktop menu entries' 'system-folder files' 'desktop shortcuts' 'uninstall entry' 'autostart values'; do
      expect_line "$log" "  phase: $phase\$"
    done
    expect_line "$log" '  file C:\\Program Files \(x86\)\\Orvanel\\Touch Panel\\touchpanel\.exe: done$'
    expect_line "$log" '  product key HKLM\\SOFTWARE\\OrvanelV5: done$'
    expect_line "$log" '  driver batch .*\\drivers\\hid_install_x64\.bat: exit code 0$'
    expect_line "$log" '  driver .*\\drivers\\serial_install_x64\.bat: installed$'
    expect_line "$log" '  service touchsvc \(.*touchsvc\.exe\) created: done$'
    expect_line "$log" '  shortcut .*\\Touch Panel\.lnk: done$'
    expect_line "$log" '  desktop menu entry Calibrate Touch Screen: done$'
    expect_line "$log" '  system file .*orvtouch\.cfg: done$'
    expect_line "$log" '  uninstall entry Touch Panel \(version [0-9.]+, [0-9]+ KiB\): done$'
    expect_line "$log" '  Run value touchpanel = "C:\\Program Files \(x86\)\\Orvanel\\Touch Panel\\touchpanel\.exe" -h: done$'
    expect_line "$log" '  service touchsvc running: done$'
    expect_line "$log" '  install log .*\\uninstall\.log: done$'
    expect_line "$log" '  installation: complete$'
    expect_last_line "$log" '  exit code 0: the product was installed$'
    # A second run removes the first installation from its log, record by record.
    gui_start
    expect_exit 0
    expect_line "$log" '  previous installation: removing it with .*\\uninstall\.log$'
    expect_line "$log" '  removal: LogFile C:\\Program Files \(x86\)\\Orvanel\\Touch Panel\\touchpanel\.exe$'
    expect_line "$log" '  previous installation: removed$'
    ;;
  log-absent)
    gui_import_device
    gui_settings "$settings"
    before=$(sha256sum < "$GUI_DIR/script.ini")
    ( cd "$WINEPREFIX" && find . -type f | sort ) > "$GUI_OUT/$scenario-before.txt"
    gui_start
    expect_exit 0
    gui_installed || gui_fail "product not installed"
    [ "$(sha256sum < "$GUI_DIR/script.ini")" = "$before" ] || gui_fail "script.ini was rewritten"
    ( cd "$WINEPREFIX" && find . -type f | sort ) > "$GUI_OUT/$scenario-after.txt"
    # Of the files the run added, none is a run log: no file holds its lines.
    comm -13 "$GUI_OUT/$scenario-before.txt" "$GUI_OUT/$scenario-after.txt" > "$GUI_OUT/$scenario-new.txt"
    [ -s "$GUI_OUT/$scenario-new.txt" ] || gui_fail "the installation added no file at all"
    while IFS= read -r f; do
      ! grep -aq -e 'phase: write the package files' -e 'exit code 0: the product' "$WINEPREFIX/$f" ||
        gui_fail "a run log was written: $f"
    done < "$GUI_OUT/$scenario-new.txt"
    [ "$(ls "$GUI_DIR")" = "$(printf 'script.ini\nsetup.exe')" ] || gui_fail "new files beside setup.exe: $(ls "$GUI_DIR")"
    ;;
  log-unwritable)
    gui_import_device
    # A full path is the command line's to give, never the settings file's.
    gui_settings "$settings Log=\"C:\\no such folder\\setup.log\""
    gui_start
    expect_exit 0
    gui_installed || gui_fail "product not installed"
    [ ! -e "$WINEPREFIX/drive_c/no such folder" ] || gui_fail "the log's folder was created"
    [ ! -e "$logs/setup.log" ] || gui_fail "a full path from the settings became a log elsewhere"
    ;;
  log-second-copy)
    gui_settings "$settings Log=\"setup.log\""
    log=$logs/setup.log
    gui_start
    gui_wait_window
    gui_wait_device_page
    rc=$(cd "$GUI_DIR" && wine setup.exe; echo $?)
    [ "$(gui_exit_code "$rc")" = 1618 ] || gui_fail "the second copy ended with $rc"
    expect_line "$log" '  settings .*script\.ini: language English'
    expect_last_line "$log" '  exit code 1618: another installation was already running$'
    [ "$(tr -d '\r' < "$log" | grep -c '  setup [0-9.]* started: ')" = 2 ] || { cat "$log" >&2; gui_fail "a start line is missing"; }
    gui_plug
    expect_exit 0
    expect_line "$log" '  installation: complete$'
    expect_last_line "$log" '  exit code 0: the product was installed$'
    ;;
  *) gui_fail "unknown scenario $scenario" ;;
esac
gui_log "PASS $scenario"
