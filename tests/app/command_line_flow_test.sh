#!/usr/bin/env bash
# setup.exe started the way deployment tools start it, each scenario in a fresh
# prefix without the touch device and without script.ini:
#   spellings   every silent spelling installs with no window and ends with 0,
#               the passive ones with the window; each run's log goes where /log=
#               says and ends with the exit code
#   usage       /? and an unknown switch print the usage, end with 0 and 87, and
#               change nothing (no product, no run log, no settings file)
#   device      /waitfordevice=3 without the device ends with 1603 in bounded time,
#               its log (at the drive's root) saying why; nothing installed
#   folder      /dir= and NSIS's /D= name the product folder itself: the files and
#               uninstall.log go straight into it (the Start menu and the entry keep
#               their names), the quiet uninstall takes it away and leaves the folder
#               that holds it, and the next run, elsewhere or by default, removes the
#               installation there first; a relative /dir= or a drive's root ends
#               with 1603, nothing changed
#   command_line_flow_test.sh SETUP_EXE OUT_DIR SCENARIO
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
scenario=$3
gui_begin "$1" "$2"
# The logs' folder must exist: setup.exe creates none.
mkdir -p "$WINEPREFIX/drive_c/logs"

# run_setup ARG...: setup.exe with the arguments, in the background.
run_setup() {
  GUI_START_NS=$(date +%s%N)
  ( cd "$GUI_DIR" && exec wine setup.exe "$@" ) &
  GUI_SETUP_PID=$!
}

# Runs setup.exe to its end and fails when its window showed meanwhile.
run_without_window() {
  run_setup "$@"
  local shown=0
  while kill -0 "$GUI_SETUP_PID" 2>/dev/null; do
    gui_window_visible && shown=1
    sleep 0.2
  done
  [ "$shown" = 0 ] || gui_fail "$*: the window showed"
}

expect_last_line() {
  tr -d '\r' < "$1" | tail -1 | grep -Eq -- "$2" || { cat "$1" >&2; gui_fail "$scenario: the last line is not: $2"; }
}
expect_line() {
  tr -d '\r' < "$1" | grep -Eq -- "$2" || { cat "$1" >&2; gui_fail "$scenario: no line matches: $2"; }
}

case $scenario in
  spellings)
    n=0
    for spelling in /quiet /S /verysilent /qn -QUIET /Qn; do
      n=$((n + 1))
      run_without_window "$spelling" /norestart "/log=C:\\logs\\run $n.log"
      expect_exit 0 120
      gui_installed || gui_fail "$spelling: not installed"
      expect_last_line "$WINEPREFIX/drive_c/logs/run $n.log" '  exit code 0: the product was installed$'
      # No device: installed without waiting; nothing started afterwards.
      expect_line "$WINEPREFIX/drive_c/logs/run $n.log" 'no wait for the device'
      expect_line "$WINEPREFIX/drive_c/logs/run $n.log" 'programs: none started, a silent run starts them only with /launch'
    done
    for spelling in /passive -SILENT; do
      run_setup "$spelling"
      gui_wait_window 60
      expect_exit 0 120
      gui_installed || gui_fail "$spelling: not installed"
    done
    [ ! -e "$GUI_DIR/script.ini" ] || gui_fail "a settings file was written"
    ;;
  usage)
    ( cd "$WINEPREFIX" && find . -type f | sort ) > "$GUI_OUT/cmd-usage-before.txt"
    out=$(cd "$GUI_DIR" && wine setup.exe /? 2>/dev/null; echo "rc=$?")
    echo "$out" | grep -q '/quiet, /S, /verysilent, /qn' || gui_fail "no usage for /?: $out"
    echo "$out" | grep -q '^rc=0$' || gui_fail "/? ended with ${out##*rc=}"
    out=$(cd "$GUI_DIR" && wine setup.exe /quiet /frobnicate "/log=C:\\logs\\usage.log" 2>/dev/null; echo "rc=$?")
    echo "$out" | grep -q 'Not understood: /frobnicate' || gui_fail "the fault is not named: $out"
    echo "$out" | grep -q '^rc=87$' || gui_fail "an unknown switch ended with ${out##*rc=}"
    out=$(cd "$GUI_DIR" && wine setup.exe /lang=Klingon 2>/dev/null; echo "rc=$?")
    echo "$out" | grep -q '^rc=87$' || gui_fail "a bad value ended with ${out##*rc=}"
    ( cd "$WINEPREFIX" && find . -type f | sort ) > "$GUI_OUT/cmd-usage-after.txt"
    # Wine's own registry files may be rewritten; nothing else may appear.
    new=$(comm -13 "$GUI_OUT/cmd-usage-before.txt" "$GUI_OUT/cmd-usage-after.txt" | grep -v '\.reg$')
    [ -z "$new" ] || gui_fail "files appeared: $new"
    gui_nothing_installed || gui_fail "something was installed"
    ;;
  device)
    # The log at the drive's root, where an administrator may well put it.
    run_without_window /S /waitfordevice=3 "/log=C:\\wait.log"
    expect_exit 1603 60
    elapsed=$((($(date +%s%N) - GUI_START_NS) / 1000000000))
    [ "$elapsed" -lt 40 ] || gui_fail "the wait took ${elapsed}s"
    expect_line "$WINEPREFIX/drive_c/wait.log" 'the touch screen did not arrive within 3 s: nothing was installed'
    expect_last_line "$WINEPREFIX/drive_c/wait.log" '  exit code 1603: '
    gui_nothing_installed || gui_fail "installed without the device"
    ;;
  folder)
    run_without_window /quiet "/dir=relative\\place" "/log=C:\\logs\\dir.log"
    expect_exit 1603 60
    expect_line "$WINEPREFIX/drive_c/logs/dir.log" '/dir=relative\\place cannot be used: '
    run_without_window /quiet "/dir=C:\\" "/log=C:\\logs\\root.log"
    expect_exit 1603 60
    expect_line "$WINEPREFIX/drive_c/logs/root.log" "/dir=C:\\\\ cannot be used: it is a drive's root"
    gui_nothing_installed || gui_fail "installed somewhere"
    # C:\Kiosk does not exist: the installation makes it, but it is not the product's.
    kiosk="$WINEPREFIX/drive_c/Kiosk"
    entry="${GUI_KEY%OrvanelV5}Microsoft\\Windows\\CurrentVersion\\Uninstall\\Touch Panel"
    menu=$(wine_user_folder 'AppData/Roaming/Microsoft/Windows/Start Menu/Programs')
    run_without_window /quiet "/dir=C:\\Kiosk\\Touch" "/log=C:\\logs\\dir.log"
    expect_exit 0 120
    for f in touchpanel.exe uninstall.exe uninstall.log; do
      [ -f "$kiosk/Touch/$f" ] || gui_fail "no $f in the /dir= folder: $(find "$kiosk")"
    done
    [ "$(ls "$kiosk")" = Touch ] || gui_fail "more than the product folder in C:\\Kiosk: $(ls "$kiosk")"
    [ "$(wine_reg_query32 "$entry" InstallLocation)" = 'C:\Kiosk\Touch' ] || gui_fail "InstallLocation is not the /dir= folder"
    [ -d "$menu/Orvanel/Touch Panel" ] || gui_fail "the Start-menu folder is not Orvanel\\Touch Panel"
    expect_line "$WINEPREFIX/drive_c/logs/dir.log" 'command line: quiet, /dir=C:\\Kiosk\\Touch, /log=C:\\logs\\dir\.log$'
    expect_line "$WINEPREFIX/drive_c/logs/dir.log" 'product folder C:\\Kiosk\\Touch, unattended$'
    # The quiet uninstall takes the product folder away, never the folder above it.
    (cd "$kiosk/Touch" && wine uninstall.exe /quiet) || gui_fail "the uninstaller did not end with 0"
    # Its temporary copy deletes the last files and the folder once the installed copy has ended.
    for ((i = 0; i < 600; i++)); do [ -e "$kiosk/Touch" ] || break; sleep 0.1; done
    [ ! -e "$kiosk/Touch" ] || gui_fail "the uninstaller left $(find "$kiosk/Touch")"
    [ -d "$kiosk" ] || gui_fail "the uninstaller removed C:\\Kiosk"
    gui_nothing_installed || gui_fail "the uninstaller left the installation"
    # Installed there again, then NSIS's form elsewhere (last and unquoted, blanks
    # and all) removes it first, and a run without /dir= removes that one.
    run_without_window /quiet "/dir=C:\\Kiosk\\Touch"
    expect_exit 0 120
    run_without_window /S "/log=C:\\logs\\nsis.log" /D=C:\\NSIS Place
    expect_exit 0 120
    [ -f "$WINEPREFIX/drive_c/NSIS Place/touchpanel.exe" ] || gui_fail "not in the /D= folder"
    [ ! -e "$kiosk/Touch" ] || gui_fail "the installation in C:\\Kiosk\\Touch was not removed first"
    [ -d "$kiosk" ] || gui_fail "the removal before the installation took C:\\Kiosk away"
    run_without_window /quiet "/log=C:\\logs\\default.log"
    expect_exit 0 120
    gui_installed || gui_fail "the run without /dir= did not install in its place"
    [ ! -e "$WINEPREFIX/drive_c/NSIS Place" ] || gui_fail "the installation in C:\\NSIS Place was not removed first"
    ;;
  *) gui_fail "unknown scenario $scenario" ;;
esac
gui_log "PASS $scenario"
