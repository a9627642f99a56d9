#!/usr/bin/env bash
# The other roads through setup.exe, one per run, each in a fresh prefix:
#   close-language     the window is found by its class (the title followed by
#                      "Class") as well as by its title; the close button on the
#                      Language page: 1602, nothing installed
#   disagree           Disagree on the License page: 1602, nothing installed
#   device-present     the device is there when the Device page has faded in:
#                      the installation starts without an arrival; 0
#   device-later       no device: the Device page shows no way on at first; after
#                      30 s a line and Install now appear (drawn, and read as a
#                      button through MSAA before the click), whose click installs
#                      without the device (the drivers too); 0
#   cancel             the close button on the Installing page asks first: No
#                      goes on; Escape asks again, Yes rolls back; 1602
#   fail               a file that cannot be created: error box with the reason;
#                      Retry brings it back, Cancel rolls back; 1603
#   retry              a product file held open by another program: the error
#                      box; once that program has ended, Retry writes the file
#                      and the installation goes on to its end; 0
#   system-close       Alt+F4 (WM_CLOSE from the system) on the Installing page
#                      asks whether to cancel; No: the installation completes; 0
#   no-window          no X display, so no window can be created, settings that
#                      would install unattended: nothing installed, 1603
#   settings-license   script.ini in German, license not accepted: the License
#                      page in German at once; Disagree: 1602
#   settings-present   license accepted, device present: no window ever; 0; the
#                      panel program runs with "-h", without showing its window
#   settings-panel     ShowPanel="Yes", HID="3" and a Path: no window; the files
#                      go below the Path, the HID driver runs three times, the
#                      panel program shows its window (no "-h"); 0
#   settings-win32     a 32-bit Windows, license accepted, device present, HID="2":
#                      no window, the x86 driver batches in their order; 0
#   settings-absent    license accepted, no device: the Device page until the
#                      device arrives, then no window; a second arrival while
#                      the worker runs changes nothing; 0
#   two-copies         two unattended copies started together: one installs (0),
#                      the other ends at once with 1618, every driver batch runs
#                      once; with the first gone, a new copy installs again (0)
#   second-copy        a second copy started while the first shows its window
#                      ends with 1618; the first goes on and closes with 1602
#   keys-install       the keyboard alone: an Enter before the first Tab presses
#                      nothing; Tab, Tab to English, Enter; on the License page
#                      Enter again presses nothing until Tab has put the focus on
#                      Agree, Enter; the device is there: 0, English
#   keys-escape        Escape on the License page (reached by keys): 1602
#   keys-fade          keys during the window's fade-in and during a cross-fade
#                      do nothing; Escape once the page is shown closes: 1602
#   browse             the folder dialog is owned by the installer window, which
#                      ignores Agree while it is open; OK takes the folder it
#                      opened at (the current one), and the install goes there; 0
#   gui_flow_test.sh SETUP_EXE TOUCHPLUG_EXE OUT_DIR SCENARIO WINDOW_PROBE_EXE FILE_HOLDER_EXE
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
export TOUCHPLUG_EXE=$(realpath "$2")
export WINDOW_PROBE_EXE=$(realpath "$5")
file_holder=$(realpath "$6")
scenario=$4
[ "$scenario" = settings-win32 ] && export TOUCH_WINE_ARCH=win32
gui_begin "$1" "$3"

# start_copy NAME: one more copy of setup.exe in the background; its exit code
# lands in a file of that name.
start_copy() {
  rm -f "$WINEPREFIX/exit-$1"
  ( cd "$GUI_DIR" && wine setup.exe; echo $? > "$WINEPREFIX/exit-$1" ) &
}

# end_of NAME LIMIT: waits at most LIMIT seconds for that copy to end and prints
# its exit code.
end_of() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    [ -s "$WINEPREFIX/exit-$1" ] && { gui_exit_code "$(cat "$WINEPREFIX/exit-$1")"; return 0; }
    sleep 0.1
  done
  gui_fail "$scenario: copy $1 of setup.exe still running after $2 s"
}

# Polls until setup.exe ends; fails if its window shows meanwhile.
# expect_driver_runs 'name name ...': the sample's driver batches ran in this order
# (each notes its name in driver-runs.log).
expect_driver_runs() {
  local runs
  runs=$(tr -d '\r' < "$WINEPREFIX/$GUI_PRODUCT/driver-runs.log" 2>/dev/null | tr '\n' ' ')
  [ "$runs" = "$1 " ] || gui_fail "driver runs: $runs"
}

# expect_key_value NAME DATA: a value of the product key.
expect_key_value() {
  local data
  data=$(wine_reg_query32 "$GUI_KEY" "$1")
  [ "$data" = "$2" ] || gui_fail "$1 is '$data', expected '$2'"
}

# True once the Device page shows Install now: its light face where the page is
# dark otherwise (the band under the prompt, left of the caption).
install_now_shown() { [ "$(gui_brightness 533 377 4 14)" -gt 50 ]; }

# next_error_box OLD: the file error box that comes after OLD was answered (a new
# window; the old one may linger a moment); empty once setup.exe has ended, or
# after 90 s.
next_error_box() {
  local i box
  for ((i = 0; i < 900; i++)); do
    box=$(xdotool search --onlyvisible --name '^Error creating files!$' 2>/dev/null | grep -vx "$1" | head -1)
    [ -n "$box" ] && { echo "$box"; return 0; }
    kill -0 "$GUI_SETUP_PID" 2>/dev/null || return 0
    sleep 0.1
  done
}

expect_no_window_until_exit() {
  local i
  for ((i = 0; i < 900; i++)); do
    kill -0 "$GUI_SETUP_PID" 2>/dev/null || return 0
    gui_window_visible && gui_fail "$scenario: the window was shown"
    sleep 0.1
  done
  gui_fail "$scenario: setup.exe still running"
}

# install_unattended 'settings': the device present and script.ini accepting the
# license: setup.exe installs without ever showing its window and ends with 0.
install_unattended() {
  gui_import_device
  gui_settings "$1"
  gui_start
  expect_no_window_until_exit
  expect_exit 0
  gui_installed || gui_fail "product not installed in $GUI_PRODUCT"
}

to_license() {
  gui_start
  gui_wait_window
  gui_click english
  gui_wait_input agree
}

case $scenario in
  close-language)
    gui_start
    gui_wait_window
    probe=$(gui_probe "${GUI_TITLE}Class" "$GUI_TITLE")
    [ "$probe" = visible ] || gui_fail "the window by class and by title: $probe"
    sleep 1
    gui_click close
    expect_exit 1602 60
    gui_nothing_installed || gui_fail "something was installed"
    ;;
  disagree)
    to_license
    gui_click disagree
    expect_exit 1602 60
    gui_nothing_installed || gui_fail "something was installed"
    ;;
  device-present)
    gui_import_device
    to_license
    gui_click agree
    expect_exit 0
    gui_installed || gui_fail "product not installed"
    ;;
  device-later)
    to_license
    gui_click agree
    gui_wait_device_page
    entered=$(date +%s)
    install_now_shown && gui_fail "Install now shows as soon as the Device page does"
    # The way on comes after 30 s on the page; a generous limit for a loaded machine.
    for ((i = 0; i < 900; i++)); do
      install_now_shown && break
      kill -0 "$GUI_SETUP_PID" 2>/dev/null || gui_fail "setup.exe ended on the Device page"
      sleep 0.1
    done
    waited=$(($(date +%s) - entered))
    gui_log "Install now shown after ${waited} s on the Device page"
    install_now_shown || gui_fail "no Install now after ${waited} s"
    [ "$waited" -ge 25 ] || gui_fail "Install now shown after ${waited} s, before 30 s on the page"
    gui_park_mouse
    gui_shot english-3-device-later
    gui_click installnow
    expect_exit 0
    gui_installed || gui_fail "product not installed"
    [ -s "$WINEPREFIX/$GUI_PRODUCT/driver-runs.log" ] || gui_fail "no driver ran"
    ;;
  cancel)
    to_license
    gui_click agree
    gui_wait_device_page
    gui_plug
    sleep 0.7  # the Installing page has faded in; the files are being written
    # The close button asks first; No (the default, Return) goes on.
    gui_click close
    box=$(gui_find_window 'Cancelling Setup' 30)
    [ -n "$box" ] || gui_fail "no cancel question"
    gui_shot cancel-question
    xdotool windowactivate --sync "$box" key --window "$box" Return 2>/dev/null || xdotool key --window "$box" Return
    sleep 0.5
    gui_window_visible || gui_fail "No closed the window"
    [ -z "$(gui_find_window 'Cancelling Setup' 1)" ] || gui_fail "the question is still open"
    # Escape asks too, and Yes rolls back; the status line says the setup is
    # being cancelled.
    gui_park_mouse
    gui_key Escape
    box=$(gui_find_window 'Cancelling Setup' 30)
    [ -n "$box" ] || gui_fail "no cancel question the second time"
    xdotool windowactivate --sync "$box" key --window "$box" y 2>/dev/null || xdotool key --window "$box" y
    sleep 0.3
    gui_park_mouse
    gui_shot cancel-installing
    expect_exit 1602
    gui_nothing_installed || gui_fail "the cancelled installation was not rolled back"
    ;;
  system-close)
    to_license
    gui_click agree
    gui_wait_device_page
    gui_plug
    sleep 0.7
    # No window manager: the key reaches the window, whose default handling
    # turns Alt+F4 into WM_CLOSE.
    xdotool key --window "$GUI_WID" alt+F4
    # A close from the system is a cancel: the question first, and No goes on.
    box=$(gui_find_window 'Cancelling Setup' 30)
    [ -n "$box" ] || gui_fail "no cancel question"
    xdotool windowactivate --sync "$box" key --window "$box" Return 2>/dev/null || xdotool key --window "$box" Return
    sleep 0.5
    gui_window_visible || gui_fail "the window closed under the running worker"
    expect_exit 0
    gui_installed || gui_fail "product not installed"
    ;;
  fail)
    # A folder where the main program should be written: creating it fails.
    mkdir -p "$WINEPREFIX/$GUI_PRODUCT/touchpanel.exe"
    to_license
    gui_click agree
    gui_wait_device_page
    gui_plug
    box=$(gui_find_window 'Error creating files!' 90)
    [ -n "$box" ] || gui_fail "no error box"
    gui_shot fail-error-box-behind
    # Retry (the default) tries the same file again: it still cannot be made,
    # and the box comes back; Cancel (Escape) rolls back.
    gui_log "error box shown; Retry"
    xdotool windowactivate --sync "$box" key --window "$box" Return 2>/dev/null ||
      xdotool key --window "$box" Return
    box=$(next_error_box "$box")
    [ -n "$box" ] || gui_fail "no error box after Retry"
    gui_log "error box again; Cancel"
    xdotool windowactivate --sync "$box" key --window "$box" Escape 2>/dev/null ||
      xdotool key --window "$box" Escape
    sleep 1.5
    gui_shot fail-rolled-back
    expect_exit 1603
    [ ! -e "$WINEPREFIX/$GUI_PRODUCT/uninstall.exe" ] || gui_fail "written files were not removed"
    ! wine_reg_query32 "$GUI_KEY" MainAppPath >/dev/null 2>&1 || gui_fail "product key left behind"
    ;;
  retry)
    gui_hold "$file_holder" touchsvc.exe
    to_license
    gui_click agree
    gui_wait_device_page
    gui_plug
    box=$(gui_find_window 'Error creating files!' 90)
    [ -n "$box" ] || gui_fail "no error box for the held file"
    kill "$GUI_HOLDER"
    wait "$GUI_HOLDER" 2>/dev/null
    gui_log "the holder has ended; Retry"
    # Retry (the default) until the file is written: the box comes back only if
    # the handle outlived its program a moment; otherwise the run goes on to its end.
    for ((n = 0; n < 5; n++)); do
      xdotool windowactivate --sync "$box" key --window "$box" Return 2>/dev/null ||
        xdotool key --window "$box" Return
      box=$(next_error_box "$box")
      [ -n "$box" ] || break
      gui_log "the box came back; Retry again"
    done
    expect_exit 0
    gui_installed || gui_fail "product not installed"
    [ -s "$WINEPREFIX/$GUI_PRODUCT/touchsvc.exe" ] || gui_fail "the held file was not written after Retry"
    ;;
  no-window)
    gui_import_device
    gui_settings 'Lang="English" EndUserLicense="Agree"'
    ( unset DISPLAY; cd "$GUI_DIR" && exec wine setup.exe ) &
    GUI_SETUP_PID=$!
    expect_exit 1603 90
    gui_nothing_installed || gui_fail "something was installed"
    ;;
  settings-license)
    gui_settings 'Lang="Deutsch" EndUserLicense="Disagree"'
    gui_start
    gui_wait_window
    gui_wait_input disagree
    gui_park_mouse
    gui_shot settings-license-german
    gui_click disagree
    expect_exit 1602 60
    gui_nothing_installed || gui_fail "something was installed"
    ;;
  settings-present)
    install_unattended 'Lang="English" EndUserLicense="Agree"'
    # ShowPanel is "No" (written so when missing): the panel starts with "-h" and
    # keeps its window hidden, even a while later.
    gui_wait_probe TouchPanelWindow "Touch Panel" hidden || gui_fail "the panel program does not run hidden"
    sleep 2
    [ "$(gui_probe TouchPanelWindow "Touch Panel")" = hidden ] || gui_fail "the panel program showed its window"
    grep -q 'ShowPanel="No"' "$GUI_DIR/script.ini" || gui_fail "ShowPanel not written as No"
    ;;
  settings-panel)
    GUI_PRODUCT='drive_c/Touch Base/Orvanel/Touch Panel'
    mkdir -p "$WINEPREFIX/drive_c/Touch Base"  # a base folder that exists, as Browse picks one
    install_unattended 'Lang="English" EndUserLicense="Agree" ShowPanel="Yes" HID="3" Path="C:\Touch Base"'
    expect_key_value MainAppPath 'C:\Touch Base\Orvanel\Touch Panel\touchpanel.exe'
    expect_driver_runs "hid_uninstall_x64 hid_install_x64 hid_install_x64 hid_install_x64 serial_uninstall_x64 serial_install_x64"
    gui_wait_probe TouchPanelWindow "Touch Panel" visible || gui_fail "the panel program does not show its window"
    ;;
  settings-win32)
    install_unattended 'Lang="English" EndUserLicense="Agree" HID="2"'
    expect_key_value MainServicePath 'C:\Program Files\Orvanel\Touch Panel\touchsvc.exe'
    expect_driver_runs "hid_uninstall_x86 hid_install_x86 hid_install_x86 serial_uninstall_x86 serial_install_x86"
    wine_tool sc query touchsvc 2>/dev/null | tr -d '\r' | grep -q RUNNING || gui_fail "the service does not run"
    ;;
  settings-absent)
    gui_settings 'Lang="Italiano" EndUserLicense="Agree"'
    gui_start
    gui_wait_window
    sleep 1.5
    gui_wait_device_page
    gui_shot settings-device-italian
    gui_plug
    # The page stays Device while the hidden window waits for the worker: a
    # second arrival must not start a second worker on the same plan.
    sleep 0.3
    gui_plug
    sleep 1.2
    gui_window_visible && gui_fail "the window stays while the installation runs"
    expect_exit 0
    gui_installed || gui_fail "product not installed"
    [ "$(($(wine_reg_query32 "$GUI_KEY" LanguageID)))" = 1040 ] || gui_fail "LanguageID is not Italian"
    # Each driver batch notes its run; a second worker would have run them again.
    runs=$WINEPREFIX/$GUI_PRODUCT/driver-runs.log
    [ -s "$runs" ] || gui_fail "no driver ran"
    [ -z "$(tr -d '\r' < "$runs" | sort | uniq -d)" ] || gui_fail "driver batches ran twice: $(tr '\r\n' '  ' < "$runs")"
    ;;
  two-copies)
    gui_import_device
    gui_settings 'Lang="English" EndUserLicense="Agree"'
    start_copy first
    start_copy second
    # Either may be the one that installs: each gets the time of a whole
    # installation on a machine running six Wine tests at once.
    rc1=$(end_of first 180) || exit 1
    rc2=$(end_of second 180) || exit 1
    gui_log "the two copies ended with $rc1 and $rc2"
    [ "$(printf '%s\n' "$rc1" "$rc2" | sort -n | tr '\n' ' ')" = "0 1618 " ] ||
      gui_fail "exit codes $rc1 and $rc2, expected 0 and 1618"
    gui_installed || gui_fail "product not installed"
    runs=$WINEPREFIX/$GUI_PRODUCT/driver-runs.log
    [ -s "$runs" ] || gui_fail "no driver ran"
    [ -z "$(tr -d '\r' < "$runs" | sort | uniq -d)" ] || gui_fail "driver batches ran twice: $(tr '\r\n' '  ' < "$runs")"
    # The mutex went with the first copy: the next one installs again.
    gui_start
    expect_exit 0
    gui_installed || gui_fail "product not installed by the third copy"
    ;;
  second-copy)
    gui_start
    gui_wait_window
    first=$GUI_SETUP_PID
    started=$(date +%s%N)
    start_copy second
    rc=$(end_of second 20) || exit 1
    gui_log "the second copy ended with $rc after $((($(date +%s%N) - started) / 1000000)) ms"
    [ "$rc" = 1618 ] || gui_fail "the second copy ended with $rc, expected 1618"
    [ "$(xdotool search --onlyvisible --name "^${GUI_TITLE}\$" | wc -l)" = 1 ] || gui_fail "not exactly one window"
    kill -0 "$first" 2>/dev/null || gui_fail "the first copy ended"
    gui_wait_input english
    gui_click close
    expect_exit 1602 60
    gui_nothing_installed || gui_fail "something was installed"
    ;;
  keys-install)
    gui_import_device
    gui_start
    gui_wait_window
    gui_wait_input english
    gui_park_mouse
    gui_key Return
    sleep 1.2
    gui_shot keys-language
    gui_key Tab Tab Return
    gui_wait_input agree
    gui_shot keys-license
    [ "$(gui_diff keys-language keys-license)" -gt 10000 ] || gui_fail "no License page"
    gui_key Return
    sleep 1.2
    gui_on_device_page && gui_fail "an Enter before the page's first Tab pressed Agree"
    gui_key Tab Return
    expect_exit 0
    gui_installed || gui_fail "product not installed"
    [ "$(($(wine_reg_query32 "$GUI_KEY" LanguageID)))" = 1033 ] || gui_fail "LanguageID is not English"
    ;;
  keys-escape)
    gui_start
    gui_wait_window
    gui_wait_input english
    gui_key Tab Return
    gui_wait_input agree
    gui_key Escape
    expect_exit 1602 10
    gui_nothing_installed || gui_fail "something was installed"
    ;;
  keys-fade)
    gui_start
    # The fade-in takes about 0.4 s from the first frame: the keys go as soon as
    # the window is there.
    for ((i = 0; i < 300; i++)); do
      GUI_WID=$(xdotool search --onlyvisible --name "^${GUI_TITLE}\$" 2>/dev/null | head -1)
      [ -n "$GUI_WID" ] && break
      sleep 0.02
    done
    [ -n "$GUI_WID" ] || gui_fail "no window"
    xdotool key --window "$GUI_WID" Tab Return Escape
    gui_log "keys sent during the fade-in"
    gui_wait_window
    gui_wait_input english
    gui_park_mouse
    gui_shot keys-fade-language
    gui_key Tab Return
    # The cross-fade to the License page takes about half a second.
    sleep 0.1
    gui_key Escape
    sleep 1.5
    gui_window_visible || gui_fail "Escape during the cross-fade closed the window"
    gui_shot keys-fade-license
    [ "$(gui_diff keys-fade-language keys-fade-license)" -gt 10000 ] || gui_fail "no License page"
    gui_wait_input agree
    gui_key Escape
    expect_exit 1602 10
    ;;
  browse)
    gui_import_device
    to_license
    gui_click browse
    dialog=$(gui_find_window 'Browse for Folder' 60)
    [ -n "$dialog" ] || gui_fail "no folder dialog"
    # Wine gives an owned window its owner as the X window it is transient for.
    owner=$(xprop -id "$dialog" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    gui_log "dialog $(printf '0x%x' "$dialog"), owner ${owner:-none}, installer window $(printf '0x%x' "$GUI_WID")"
    [ "$((owner))" = "$GUI_WID" ] || gui_fail "the dialog's owner is not the installer window"
    gui_shot browse-dialog-open
    # The owner is disabled while its dialog is open: Agree does nothing.
    gui_click agree
    sleep 1.2
    xdotool key --window "$dialog" Return
    for ((i = 0; i < 50; i++)); do
      xdotool search --onlyvisible --name '^Browse for Folder$' >/dev/null 2>&1 || break
      sleep 0.1
    done
    sleep 0.3
    gui_on_device_page && gui_fail "Agree worked while the dialog was open"
    gui_park_mouse
    gui_shot browse-dialog-closed
    gui_click agree
    expect_exit 0
    gui_installed || gui_fail "product not installed in the folder the dialog opened at"
    ;;
  *) gui_fail "unknown scenario $scenario" ;;
esac
gui_log "PASS $scenario"
