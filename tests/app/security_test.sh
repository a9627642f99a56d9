#!/usr/bin/env bash
# setup.exe and the uninstaller against what an attacker can put around them, one
# scenario per run, each in a fresh prefix:
#   planted-dlls       a library planted beside setup.exe under the name of every
#                      library the programs load (taken from WINEDEBUG=+loaddll of a
#                      clean run) and the usual planting names: an attended and an
#                      unattended installation load none of them; then the same
#                      libraries in the user's temporary folder, and the uninstaller
#                      (/quiet) loads none of them either
#   traversal-package  a package whose folders climb out of the product folder to
#                      write C:\trav-root.txt, a DLL into the system folder and a
#                      batch file into the Startup folder: rejected, nothing written
#   company-dotdot     a package whose company folder is "..", which at the end of
#                      an installation would delete the shared documents' parent:
#                      rejected, C:\users\Public intact
#   links              a link (a Unix link under Wine, which follows it as Windows
#                      follows a junction) where the installation into the
#                      users' own C:\users\Public goes, one place per run: the
#                      company, product and a package folder, a package file,
#                      uninstall.log, the company's shared documents folder and its
#                      Start-menu folder: what each link points to is unchanged
# Wine does not model elevation or enforce ACLs; what these runs show is which files
# the programs load, write and delete.
#   security_test.sh SETUP_EXE PLANT_DLL PACKAGE_FILE OUT_DIR SCENARIO
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
plant=$(realpath "$2")
package=$(realpath "$3")
scenario=$5
gui_begin "$1" "$4"

marks() { ls "$WINEPREFIX/drive_c/planted-marks" 2>/dev/null; }

# The libraries a run loaded, as lower-case file names, from +loaddll on stderr.
loaded_names() { grep -o 'Loaded L"[^"]*"' "$1" | sed 's/.*\\//; s/"$//' | tr 'A-Z' 'a-z' | sort -u; }

# Names planters use whatever a program loads: libraries that Windows programs look
# for beside themselves.
usual="version.dll dwmapi.dll uxtheme.dll propsys.dll cryptbase.dll profapi.dll winmm.dll dbghelp.dll
  userenv.dll wininet.dll windowscodecs.dll imm32.dll msimg32.dll comctl32.dll shfolder.dll secur32.dll
  sspicli.dll ntmarta.dll rsaenh.dll apphelp.dll textshaping.dll dxgi.dll d3d11.dll wtsapi32.dll
  oleacc.dll msctf.dll riched20.dll cabinet.dll netapi32.dll iphlpapi.dll"

# Not planted: the KnownDLLs and the libraries they load, which Windows takes from
# its \KnownDlls section whatever lies beside a program, before the program's first
# statement (tests/app/import_tables_test.sh keeps the import tables to them). Wine
# has no such section: it resolves an import table's dependencies (shcore.dll of
# shell32, for one) from the program's folder first, so planting those names here
# would show Wine's loader, not the installer's. Nor Wine's own internals (zlib1,
# win32u). gdiplus.dll is planted: setup.exe binds it only after limiting the search.
known_closure="advapi32.dll clbcatq.dll combase.dll comdlg32.dll coml2.dll difxapi.dll gdi32.dll
  imagehlp.dll imm32.dll kernel32.dll msctf.dll msvcrt.dll normaliz.dll nsi.dll ole32.dll oleaut32.dll
  psapi.dll rpcrt4.dll sechost.dll setupapi.dll shcore.dll shell32.dll shlwapi.dll user32.dll wldap32.dll
  ws2_32.dll kernelbase.dll ucrtbase.dll win32u.dll gdi32full.dll msvcp_win.dll bcryptprimitives.dll
  cfgmgr32.dll ntdll.dll zlib1.dll"

# plant DIR NAME...: the marking library under each name in DIR.
plant_in() {
  local dir=$1 n
  shift
  mkdir -p "$dir"
  for n in "$@"; do cp "$plant" "$dir/$n"; done
}

install_unattended() {  # install_unattended LOGFILE: script.ini, device present, no window
  gui_settings 'Lang="English" EndUserLicense="Agree"'
  ( cd "$GUI_DIR" && WINEDEBUG=+loaddll exec wine setup.exe 2>"$1" ) &
  GUI_SETUP_PID=$!
  gui_wait_exit 120
}

case $scenario in
  planted-dlls)
    gui_import_device
    # A clean run says which libraries the installer, the service and the panel load.
    install_unattended "$GUI_OUT/clean-loaddll.txt"
    [ "$GUI_SETUP_EXIT" = 0 ] || gui_fail "clean run: exit $GUI_SETUP_EXIT"
    names=$( (loaded_names "$GUI_OUT/clean-loaddll.txt"; echo $usual | tr ' ' '\n') | grep '\.dll$' |
      grep -vxF -f <(echo $known_closure | tr ' ' '\n') | sort -u)
    gui_log "planting $(echo $names | wc -w) names beside setup.exe"
    plant_in "$GUI_DIR" $names

    # Unattended, over the first installation.
    install_unattended "$GUI_OUT/planted-unattended-loaddll.txt"
    [ "$GUI_SETUP_EXIT" = 0 ] || gui_fail "unattended: exit $GUI_SETUP_EXIT"
    [ -z "$(marks)" ] || gui_fail "unattended run loaded planted libraries: $(marks)"
    # Wine names its own built-in library after a file of that name beside the
    # program ("builtin"); a library read from such a file is "native".
    grep -E 'Loaded L"C:\\\\setup\\\\[^"]*" at [0-9A-Fa-f]+: native' "$GUI_OUT/planted-unattended-loaddll.txt" |
      grep -v 'setup\.exe' | grep -q . && gui_fail "a library was read from setup.exe's folder"

    # Attended: the whole road through the window.
    rm -f "$GUI_DIR/script.ini"
    ( cd "$GUI_DIR" && WINEDEBUG=+loaddll exec wine setup.exe 2>"$GUI_OUT/planted-attended-loaddll.txt" ) &
    GUI_SETUP_PID=$!
    gui_wait_window
    gui_click english
    gui_click agree
    gui_wait_exit 120
    [ "$GUI_SETUP_EXIT" = 0 ] || gui_fail "attended: exit $GUI_SETUP_EXIT"
    [ -z "$(marks)" ] || gui_fail "attended run loaded planted libraries: $(marks)"
    gui_installed || gui_fail "product not installed"

    # The uninstaller's temporary copy runs below the user's temporary folder.
    temp=$(wine_user_folder "AppData/Local/Temp")
    [ -d "$temp" ] || temp=$(wine_user_folder "Temp")
    plant_in "$temp" $names
    ( cd "$TOUCH_WINE_ROOT" && WINEDEBUG=+loaddll wine "C:\\Program Files (x86)\\Orvanel\\Touch Panel\\uninstall.exe" /quiet \
        2>"$GUI_OUT/planted-uninstall-loaddll.txt" )
    for ((i = 0; i < 600; i++)); do
      [ -e "$WINEPREFIX/$GUI_PRODUCT/touchpanel.exe" ] || break
      sleep 0.1
    done
    sleep 2
    [ ! -e "$WINEPREFIX/$GUI_PRODUCT/touchpanel.exe" ] || gui_fail "the uninstaller did not remove the product"
    [ -z "$(marks)" ] || gui_fail "the uninstaller loaded planted libraries: $(marks)"
    # Its copy ran from a folder of its own, which is gone or due to go at restart.
    ls "$temp" | grep -q '^touch-uninstall-.*\.exe$' && gui_fail "a copy was left directly in the temporary folder"
    gui_log "no planted library was loaded"
    ;;

  traversal-package | company-dotdot)
    # setup.exe with the hostile package in place of its own: the package resource is
    # overwritten from its first byte (the reader ignores what follows the total).
    PYTHONPATH="$top/tests/app" python3 - "$GUI_DIR/setup.exe" "$package" "$scenario" <<'PY'
import os, struct, sys
exe_path, package_path, scenario = sys.argv[1:4]
exe = bytearray(open(exe_path, "rb").read())
own = open(package_path, "rb").read()
at = exe.find(own)
assert at >= 0, "the embedded package was not found"

def s16(text):
    return text.encode("utf-16-le") + b"\0\0"

def directive(key, *texts):
    return bytes([key, 0x7E]) + b"".join(s16(t) for t in texts) + b"\x7f"

def file_record(name, data):
    return struct.pack("<I", len(data)) + s16(name) + data

# Directories as (name, files, children), each block right after the headers.
def table(root, root_files, dirs):
    body = bytearray()
    body += struct.pack("<ii", len(root_files), len(dirs)) + s16(root)
    for name, data in root_files:
        body += file_record(name, data)
    pending = []
    def headers(entries):
        for entry in entries:
            pending.append((len(body), entry))
            body.extend(struct.pack("<Iii", 0, len(entry[1]), len(entry[2])) + s16(entry[0]))
    headers(dirs)
    while pending:
        at_header, (name, files, children) = pending.pop(0)
        struct.pack_into("<I", body, at_header, len(body) + 4)
        for fname, data in files:
            body.extend(file_record(fname, data))
        headers(children)
    return struct.pack("<I", len(body) + 4) + bytes(body)

if scenario == "traversal-package":
    script = (directive(0, "Orvanel") + directive(13, "Touch Panel") + directive(1, "panel.exe")
              + directive(5, "..\\sys\\trav.dll"))
    up = "..\\..\\..\\.."
    dirs = [("..", [], [("..\\..", [], [("..\\..\\..", [], [(up, [("trav-root.txt", b"x")], [])])])]),
            ("sys", [("..\\..\\trav.dll", b"MZ")], []),
            ("u", [], [("u\\..\\..\\..\\..\\users\\Public\\Desktop", [("trav.bat", b"@echo x")], [])])]
    tbl = table("Touch Panel", [("panel.exe", b"MZ"), ("CON", b"x"), ("NUL.txt", b"x")], dirs)
else:
    script = directive(0, "..") + directive(13, "Touch Panel") + directive(1, "panel.exe")
    tbl = table("Touch Panel", [("panel.exe", b"MZ")], [])
script_block = struct.pack("<I", len(script) + 4) + script
package = struct.pack("<I", 4 + len(script_block) + len(tbl)) + script_block + tbl
# An embedded envelope is replaced by a whole one around the hostile container,
# so that the reader's own rules reject it, not the package check.
import package_envelope
if own[:8] == package_envelope.MAGIC:
    package = package_envelope.stored_envelope(package)
assert len(package) <= len(own)
exe[at:at + len(package)] = package
open(exe_path, "wb").write(bytes(exe))
PY
    [ $? = 0 ] || gui_fail "could not put the hostile package into setup.exe"
    gui_import_device
    public="$WINEPREFIX/drive_c/users/Public"
    before=$(cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | sort)
    gui_settings 'Lang="English" EndUserLicense="Agree"'
    gui_start
    gui_wait_exit 60
    after=$(cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | sort)
    # Nothing outside the system folder appeared or went (settings file aside).
    changed=$(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | grep -v 'setup/script.ini')
    [ -z "$changed" ] || gui_fail "the hostile package changed the drive: $changed"
    [ ! -e "$WINEPREFIX/drive_c/trav-root.txt" ] || gui_fail "C:\\trav-root.txt was written"
    find "$WINEPREFIX/drive_c/windows" -name 'trav*' | grep -q . && gui_fail "a file went into the system folder"
    [ -d "$public/Documents" ] && [ -d "$public/Desktop" ] || gui_fail "the shared folders were deleted"
    [ ! -e "$WINEPREFIX/drive_c/Program Files (x86)/Orvanel" ] || gui_fail "the rejected package was installed"
    gui_log "the hostile package was rejected; exit $GUI_SETUP_EXIT"
    ;;
  links)
    gui_import_device
    pub="$WINEPREFIX/drive_c/users/Public"
    menu=$(wine_user_folder "AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
    victim="$WINEPREFIX/drive_c/victim"
    mkdir -p "$victim/sub" && echo keep > "$victim/app.exe" && echo deep > "$victim/sub/deep.dll"
    ini="$WINEPREFIX/drive_c/windows/win.ini"
    [ -f "$ini" ] || echo '[fonts]' > "$ini"
    state() { (cd "$WINEPREFIX/drive_c" && find victim -printf '%p %s\n' | sort && sha256sum windows/win.ini); }
    before=$(state)
    product="$pub/Orvanel/Touch Panel"
    # place|link|target: folders point at the victim folder, files at win.ini.
    rows="company|$pub/Orvanel|$victim
product|$product|$victim
package folder|$product/drivers|$victim
package file|$product/touchpanel.exe|$ini
uninstall.log|$product/uninstall.log|$ini
public documents|$pub/Documents/Orvanel|$victim
Start-menu folder|$menu/Orvanel|$victim"
    while IFS='|' read -r place link target; do
      rm -rf "$pub/Orvanel" "$pub/Documents/Orvanel" "$menu/Orvanel"
      mkdir -p "$(dirname "$link")"
      ln -s "$target" "$link"
      gui_settings 'Lang="English" EndUserLicense="Agree" Path="C:\users\Public"'
      gui_start
      # A link at a folder level is refused before any change with the file error
      # box; one where a file goes is deleted as a link on Windows, while Wine
      # cannot take a Unix link away and fails the file (or, for the log, writes
      # none). Whichever: the box may come, and what the link points to stays.
      gui_close_box 'Error creating files!' || true
      gui_wait_exit 120
      [ "$(state)" = "$before" ] || gui_fail "$place: what the link points to changed"
      case $place in
        company | product | "package folder" | "Start-menu folder")
          [ "$GUI_SETUP_EXIT" = 1603 ] || gui_fail "$place: exit $GUI_SETUP_EXIT, expected 1603"
          ! wine_reg_query32 "$GUI_KEY" MainAppPath >/dev/null 2>&1 || gui_fail "$place: a product key after the refusal" ;;
      esac
      gui_log "$place: nothing written through the link (exit $GUI_SETUP_EXIT)"
      # The next row starts without this row's folders and product key.
      wine_tool reg delete 'HKLM\Software\Wow6432Node\OrvanelV5' /f >/dev/null 2>&1
    done <<<"$rows"
    ;;
  *)
    gui_fail "unknown scenario $scenario"
    ;;
esac
exit 0
