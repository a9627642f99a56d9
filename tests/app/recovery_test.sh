#!/usr/bin/env bash
# Installations and removals that do not end as planned, with setup.exe and the
# sample product's uninstaller in a fresh prefix and on a display of their own:
#   kill-files | kill-drivers | kill-service | kill-shortcuts
#       an attended installation is killed (the Windows process, without warning)
#       at that point; setup.exe then runs unattended, once into the same base
#       folder and once into another one that does not exist yet. Each time the
#       machine must be exactly as one fresh installation into that folder leaves
#       it, and the uninstaller (/quiet) must then leave nothing of the product.
#   kill-rollback
#       an attended installation is cancelled among its files and killed half
#       way through its rollback; setup.exe then installs into another base
#       folder, and the uninstaller leaves nothing.
#   kill-removal
#       the uninstaller's copy is killed half way through a removal; its
#       deletion at the next restart was asked for already; once the
#       uninstaller run again completes it, once setup.exe does (into another
#       base folder, then removed).
#   missing-base
#       script.ini names a base folder two levels deep that does not exist:
#       installed, then removed without a trace.
#   locked-unattended
#       unattended, the first package file is held open by another program: the
#       error box closes itself, setup.exe ends with 1603 within a minute and the
#       machine is as before.
#   disk-full
#       a drive smaller than the package (a tmpfs linked as E:), script.ini's Path
#       on it: 1603, and the drive is empty afterwards. Mounting needs root; where
#       it is refused the test fails and says so.
#   log-full
#       the install log cannot grow once the files and the product key are in
#       place (the installer's file size limit set to the log's size then, as a
#       full drive leaves it): rolled back, 1603, nothing of the product left.
#   recovery_test.sh SETUP_EXE TOUCHPLUG_EXE FILE_HOLDER_EXE PKGTOOL OUT_DIR SCENARIO
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
export TOUCHPLUG_EXE=$(realpath "$2")
HOLDER_EXE=$(realpath "$3")
PKGTOOL=$(realpath "$4")
scenario=$6

RECOVERY_MOUNT=
recovery_end() {
  local rc=$?
  gui_cleanup
  if [ -n "$RECOVERY_MOUNT" ]; then
    umount "$RECOVERY_MOUNT" 2>/dev/null
    rmdir "$RECOVERY_MOUNT" 2>/dev/null
  fi
  exit $rc
}
# A display of its own: the clicks of this test meet no other window, and other
# tests may run beside it.
TOUCH_GUI_OWN_DISPLAY=1
gui_begin "$1" "$5"
trap recovery_end EXIT

PRODUCT_DIR=$WINEPREFIX/$GUI_PRODUCT
LOG=$PRODUCT_DIR/uninstall.log
# The other base folder, two levels that do not exist before the installation.
OTHER_WIN='C:\Elsewhere\Second level'
OTHER_DIR=$WINEPREFIX/drive_c/Elsewhere

# ---- What the product can leave on the machine ----

# One line per folder, file (with a checksum, but for links, which record the
# times of their target) and registry value or key of the product, and the state
# of its service.
machine_state() {
  local menu desktop
  menu=$(wine_user_folder 'AppData/Roaming/Microsoft/Windows/Start Menu/Programs')
  desktop=$(wine_user_folder Desktop)
  (
    cd "$WINEPREFIX/drive_c" || exit 1
    find "Program Files (x86)/Orvanel" Elsewhere users/Public/Documents/Orvanel windows/syswow64/orvtouch.cfg \
      "${menu#$WINEPREFIX/drive_c/}/Orvanel" "${desktop#$WINEPREFIX/drive_c/}" 2>/dev/null |
      sort | while read -r f; do
        if [ -d "$f" ]; then echo "dir  $f"
        elif [[ $f == *.lnk ]]; then echo "link $f"
        else echo "file $f $(md5sum < "$f" | cut -c1-32)"; fi
      done
  )
  local key
  for key in 'HKLM\Software\Wow6432Node\OrvanelV5' \
             'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Touch Panel' \
             'HKLM\Software\Wow6432Node\OrvanelV5 Setup' \
             'HKCR\DesktopBackground\Shell\Calibrate Touch Screen' \
             'HKLM\System\CurrentControlSet\Services\touchsvc'; do
    wine_tool reg query "$key" /s 2>/dev/null | tr -d '\r' | grep -v '^$' | sed "s|^|reg  |"
  done
  wine_tool reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' 2>/dev/null | tr -d '\r' |
    grep -i touch | sed 's/^/run  /'
  wine_tool sc query touchsvc 2>/dev/null | tr -d '\r' | grep STATE | sed 's/^ */svc  /'
}

# expect_state NAME FILE: the machine now matches the state saved in FILE.
expect_state() {
  local now=$GUI_OUT/$scenario-$1.now
  machine_state > "$now"
  if ! diff -u "$2" "$now" >&2; then
    gui_fail "$1: the machine differs from $(basename "$2") (- expected, + found)"
  fi
  gui_log "$1: the machine is as expected"
}

# The uninstaller's copy runs from the temporary folder as touch-uninstall-N.exe.
# Only processes of this prefix count: other tests may run uninstallers too.
uninstall_copies() {
  local pid
  for pid in $(pgrep -f 'touch-uninstall-[0-9]*\.exe' 2>/dev/null); do
    tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
}

wait_no_uninstall_copy() {
  local i
  for ((i = 0; i < 600; i++)); do
    [ -z "$(uninstall_copies)" ] && return 0
    sleep 0.1
  done
  gui_fail "the uninstaller's copy is still running"
}

# uninstall FOLDER_DIR: the installed uninstaller, /quiet; its exit code must be 0.
uninstall() {
  local rc
  [ -f "$1/uninstall.exe" ] || gui_fail "no uninstaller in $1"
  (cd "$1" && wine uninstall.exe /quiet)
  rc=$?
  [ "$rc" = 0 ] || gui_fail "the uninstaller ended with $rc"
  wait_no_uninstall_copy
  gui_log "uninstalled"
}

# unattended_install PATH: setup.exe with script.ini, the device present; exit 0.
unattended_install() {
  gui_settings "Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" Path=\"$1\""
  gui_import_device
  gui_start
  gui_wait_exit 120
  [ "$GUI_SETUP_EXIT" = 0 ] || gui_fail "unattended installation into $1 ended with $GUI_SETUP_EXIT"
  rm -f "$GUI_DIR/script.ini"
}

# records NAME: how many records of that name the log on disk lists now.
records() {
  local n
  n=$("$PKGTOOL" log "$LOG" 2>/dev/null | grep -c "  $1 ")
  echo "${n:-0}"
}

# An attended installation: the wizard clicked through and the device plugged.
attended_install() {
  gui_start
  gui_wait_window
  gui_click english
  gui_click agree
  gui_wait_device_page
  gui_plug
}

# attended_install_killed POINT: setup.exe killed once the log shows that the
# attended installation has reached POINT.
attended_install_killed() {
  local what=$1 i
  attended_install
  for ((i = 0; i < 3000; i++)); do
    case $what in
      files) [ "$(records LogFile)" -ge 5 ] && break ;;
      drivers) [ "$(records LogDriverUninstall)" -ge 1 ] && break ;;
      service) [ "$(records LogService)" -ge 1 ] && break ;;
      shortcuts) [ "$(records LogDesktopShortcut)" -ge 1 ] && break ;;
    esac
    kill -0 "$GUI_SETUP_PID" 2>/dev/null || gui_fail "setup.exe ended before it reached the $what"
    sleep 0.01
  done
  kill -9 "$GUI_SETUP_PID"
  wait "$GUI_SETUP_PID" 2>/dev/null
  GUI_SETUP_PID=
  gui_log "killed once the log showed the $what; it lists: $("$PKGTOOL" log "$LOG" | awk 'NR > 4 { print $2 }' | uniq -c | tr -s ' \n' ' ')"
  [ "$(records LogServiceStarted)" = 0 ] || gui_fail "the kill came after the installation had ended"
  # A batch the killed installer started runs on (as on Windows); let it end.
  sleep 1
}

# reference NAME PATH: the state after one fresh installation into PATH, saved as
# NAME; the uninstaller then leaves the machine as it was.
reference() {
  unattended_install "$2"
  machine_state > "$GUI_OUT/$scenario-$1.state"
  grep -q uninstall.log "$GUI_OUT/$scenario-$1.state" || gui_fail "no log in the reference installation"
  uninstall "$3"
  expect_state "$1-removed" "$GUI_OUT/$scenario-clean.state"
}

PF_WIN='C:\Program Files (x86)'
OTHER_PRODUCT=$OTHER_DIR/'Second level/Orvanel/Touch Panel'

machine_state > "$GUI_OUT/$scenario-clean.state"

case $scenario in
  kill-files | kill-drivers | kill-service | kill-shortcuts)
    point=${scenario#kill-}
    reference same "$PF_WIN" "$PRODUCT_DIR"
    reference other "$OTHER_WIN" "$OTHER_PRODUCT"
    for where in same other; do
      attended_install_killed "$point"
      if [ $where = same ]; then
        unattended_install "$PF_WIN"
        expect_state "recovered-$where" "$GUI_OUT/$scenario-same.state"
        uninstall "$PRODUCT_DIR"
      else
        unattended_install "$OTHER_WIN"
        expect_state "recovered-$where" "$GUI_OUT/$scenario-other.state"
        uninstall "$OTHER_PRODUCT"
      fi
      expect_state "removed-$where" "$GUI_OUT/$scenario-clean.state"
    done
    ;;
  kill-rollback)
    reference other "$OTHER_WIN" "$OTHER_PRODUCT"
    attended_install
    for ((i = 0; i < 3000; i++)); do
      [ "$(records LogFile)" -ge 8 ] && break
      sleep 0.01
    done
    gui_click close
    # The rollback deletes the files newest first: kill once the first has gone.
    newest=$("$PKGTOOL" log "$LOG" | awk '$2 == "LogFile"' | tail -1 | sed 's/.*"\(.*\)"$/\1/')
    newest=$WINEPREFIX/drive_c/${newest#C:\\}
    newest=${newest//\\//}
    for ((i = 0; i < 3000; i++)); do
      [ -e "$newest" ] || break
      sleep 0.01
    done
    kill -9 "$GUI_SETUP_PID"
    wait "$GUI_SETUP_PID" 2>/dev/null
    GUI_SETUP_PID=
    [ -f "$LOG" ] || gui_fail "the killed rollback took its log with it"
    gui_log "rollback killed; left: $(find "$PRODUCT_DIR" -type f | wc -l) files"
    unattended_install "$OTHER_WIN"
    expect_state "completed-by-installer" "$GUI_OUT/$scenario-other.state"
    uninstall "$OTHER_PRODUCT"
    expect_state removed "$GUI_OUT/$scenario-clean.state"
    ;;
  kill-removal)
    reference other "$OTHER_WIN" "$OTHER_PRODUCT"
    desktop_link="$(wine_user_folder Desktop)/Touch Panel.lnk"
    for next in uninstaller installer; do
      unattended_install "$PF_WIN"
      (cd "$PRODUCT_DIR" && wine uninstall.exe /quiet) &
      launcher=$!
      # Killed once the shell entries are gone and before the files go.
      for ((i = 0; i < 3000; i++)); do
        [ -e "$desktop_link" ] || break
        sleep 0.01
      done
      copies=$(uninstall_copies)
      [ -n "$copies" ] || gui_fail "no uninstaller copy to kill"
      kill -9 $copies
      wait "$launcher" 2>/dev/null
      gui_log "removal killed; left: $(find "$PRODUCT_DIR" -type f | wc -l) files"
      [ -f "$LOG" ] || gui_fail "the killed removal took its log with it"
      # The copy's deletion at the next restart was asked for as soon as it existed.
      wine_tool reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
        2>/dev/null | grep -q 'touch-uninstall-' || gui_fail "the killed copy is not deleted at the next restart"
      [ -f "$PRODUCT_DIR/touchpanel.exe" ] || gui_fail "the kill came after the files had gone"
      if [ $next = uninstaller ]; then
        uninstall "$PRODUCT_DIR"
      else
        unattended_install "$OTHER_WIN"
        expect_state "completed-by-installer" "$GUI_OUT/$scenario-other.state"
        uninstall "$OTHER_PRODUCT"
      fi
      expect_state "completed-by-$next" "$GUI_OUT/$scenario-clean.state"
    done
    ;;
  missing-base)
    [ ! -e "$OTHER_DIR" ] || gui_fail "the base folder exists already"
    unattended_install "$OTHER_WIN"
    [ -f "$OTHER_PRODUCT/touchpanel.exe" ] || gui_fail "not installed into $OTHER_WIN"
    "$PKGTOOL" log "$OTHER_PRODUCT/uninstall.log" | awk 'NR > 4' | head -2 | grep -c LogFolder | grep -qx 2 ||
      gui_fail "the created levels are not the log's first records"
    uninstall "$OTHER_PRODUCT"
    [ ! -e "$OTHER_DIR" ] || gui_fail "the created base folder levels stayed: $(find "$OTHER_DIR")"
    expect_state removed "$GUI_OUT/$scenario-clean.state"
    ;;
  locked-unattended)
    # The first file of the package is in use by another program.
    first='drivers\serial_uninstall_x86.bat'
    mkdir -p "$PRODUCT_DIR/drivers"
    ( cd "$TOUCH_WINE_ROOT" && exec wine "$HOLDER_EXE" "$PF_WIN\\Orvanel\\Touch Panel\\$first" ) &
    holder=$!
    for ((i = 0; i < 100; i++)); do
      [ -e "$PRODUCT_DIR/drivers/serial_uninstall_x86.bat" ] && break
      sleep 0.1
    done
    kill -0 "$holder" 2>/dev/null || gui_fail "the file holder did not start"
    machine_state > "$GUI_OUT/$scenario-before.state"
    gui_settings "Lang=\"English\" EndUserLicense=\"Agree\" ShowPanel=\"No\" HID=\"1\" Path=\"$PF_WIN\""
    gui_import_device
    gui_start
    started=$(date +%s)
    [ -n "$(gui_find_window 'Error creating files!' 30)" ] || gui_fail "no error box"
    gui_log "error box shown; nobody answers it"
    gui_wait_exit 60
    elapsed=$(($(date +%s) - started))
    [ "$GUI_SETUP_EXIT" = 1603 ] || gui_fail "setup.exe ended with $GUI_SETUP_EXIT, expected 1603"
    [ "$elapsed" -ge 29 ] || gui_fail "the box closed after ${elapsed}s, before its 30 seconds"
    gui_log "ended by itself after ${elapsed}s"
    kill "$holder"
    wait "$holder" 2>/dev/null
    expect_state "rolled-back" "$GUI_OUT/$scenario-before.state"
    ;;
  disk-full)
    # The sample package is half a megabyte: a drive of a quarter of that is full
    # long before the last file.
    RECOVERY_MOUNT=$(mktemp -d /tmp/touch-disk-full.XXXXXX)
    if ! out=$(mount -t tmpfs -o size=128k tmpfs "$RECOVERY_MOUNT" 2>&1); then
      rmdir "$RECOVERY_MOUNT"
      RECOVERY_MOUNT=
      gui_fail "this test needs to mount a small tmpfs (run it as root): mount said: $out"
    fi
    ln -s "$RECOVERY_MOUNT" "$WINEPREFIX/dosdevices/e:"
    gui_settings 'Lang="English" EndUserLicense="Agree" ShowPanel="No" HID="1" Path="E:\Touch"'
    gui_import_device
    gui_start
    gui_wait_exit 90
    [ "$GUI_SETUP_EXIT" = 1603 ] || gui_fail "setup.exe ended with $GUI_SETUP_EXIT, expected 1603"
    left=$(find "$RECOVERY_MOUNT" -mindepth 1)
    [ -z "$left" ] || gui_fail "the full drive is not empty after the rollback: $left"
    expect_state "rolled-back" "$GUI_OUT/$scenario-clean.state"
    ;;
  log-full)
    # Past the limit a write fails (EFBIG) rather than ending the process.
    trap '' XFSZ
    gui_settings 'Lang="English" EndUserLicense="Agree"'
    gui_import_device
    gui_start
    # The progress is shown, so the steps after the product key take their time.
    for ((i = 0; i < 3000; i++)); do
      [ "$(records LogRegistryKey)" -ge 1 ] && break
      kill -0 "$GUI_SETUP_PID" 2>/dev/null || gui_fail "setup.exe ended before the product key"
      sleep 0.01
    done
    kill -STOP "$GUI_SETUP_PID"
    size=$(stat -c %s "$LOG")
    prlimit --pid "$GUI_SETUP_PID" --fsize="$size" || gui_fail "the file size limit could not be set"
    kill -CONT "$GUI_SETUP_PID"
    gui_log "the log stops at $size bytes: $("$PKGTOOL" log "$LOG" | awk 'NR > 4 { print $2 }' | uniq -c | tr -s ' \n' ' ')"
    [ "$(records LogServiceStarted)" = 0 ] || gui_fail "the limit came after the log was whole"
    [ -n "$(gui_find_window 'Error creating files!' 60)" ] || gui_fail "no error box for the log"
    # A key that finds the box gone before it arrives is sent again.
    for ((i = 0; i < 20; i++)); do
      gui_close_box 'Error creating files!' && break
      kill -0 "$GUI_SETUP_PID" 2>/dev/null || break
      sleep 0.5
    done
    gui_wait_exit 120
    [ "$GUI_SETUP_EXIT" = 1603 ] || gui_fail "setup.exe ended with $GUI_SETUP_EXIT, expected 1603"
    expect_state "rolled-back" "$GUI_OUT/$scenario-clean.state"
    ;;
  *) gui_fail "unknown scenario $scenario" ;;
esac
gui_log "PASS $scenario"
