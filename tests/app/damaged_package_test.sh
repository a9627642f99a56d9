#!/usr/bin/env bash
# setup.exe whose package was damaged after it was built, unattended with the
# device present, over an installation of the undamaged setup.exe. Each scenario
# runs in a fresh prefix and must change nothing (the earlier installation stays
# exactly as it was, nothing is removed first), show the damaged-package box and
# end with 1603, its run log naming the expected and the found digest:
#   bit-in-file     one bit of readme.txt's contents flipped
#   bit-in-script   one bit of the install script flipped (the product folder's name)
#   bit-in-header   one bit of the envelope's digest flipped
#   truncated       the envelope cut to half its length (the resource made shorter)
#   wrong-version   an envelope of a version this setup.exe does not know
#   damaged_package_test.sh SETUP_EXE TOUCHPLUG_EXE PACKAGE PKGTOOL MANIFEST OUT_DIR SCENARIO
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
export TOUCHPLUG_EXE=$(realpath "$2")
package=$(realpath "$3")
pkgtool=$(realpath "$4")
manifest=$(realpath "$5")
scenario=$7
gui_begin "$1" "$6"
good=$GUI_DIR/setup.exe

settings='Lang="English" EndUserLicense="Agree" ShowPanel="No" HID="1" Path="C:\Program Files (x86)" Log="setup.log"'
gui_import_device
gui_settings "$settings"
gui_start
expect_exit 0 120
gui_installed || gui_fail "the undamaged setup.exe installed nothing"

# The machine as the installation left it: the drive (but for the setup folder) and
# the product's registry key.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path ./setup -prune -o -type f -printf '%p %s %T@\n' | sort)
  wine_reg_query32 "$GUI_KEY" MainAppPath 2>/dev/null
  wine_tool sc query touchsvc 2>/dev/null | grep -i state
}
before=$(snapshot)

work=$(mktemp -d)
trap 'rm -rf "$work"; gui_end' EXIT
# A damaged copy of the embedded envelope in place of the good one. A package
# built from a changed payload or manifest is given the undamaged package's digest:
# what a flipped bit in that place leaves. It must fit the resource; the reader
# ignores what follows the envelope's last piece.
python3 - "$good" "$package" "$pkgtool" "$manifest" "$scenario" "$work" <<'PY' || gui_fail "could not damage the package"
import os, shutil, struct, subprocess, sys
exe_path, package_path, pkgtool, manifest, scenario, work = sys.argv[1:7]
exe = bytearray(open(exe_path, "rb").read())
own = open(package_path, "rb").read()
assert own[:8] == b"\x89TPK\r\n\x1a\n", "the embedded package is no envelope"
at = exe.find(own)
assert at >= 0, "the embedded package was not found"

def rebuilt(change):
    stage = os.path.join(work, "stage")
    shutil.copytree(os.path.dirname(manifest), stage)
    change(stage)
    out = os.path.join(work, "damaged.pkg")
    subprocess.run([pkgtool, "build", os.path.join(stage, os.path.basename(manifest)), "-o", out], check=True)
    b = bytearray(open(out, "rb").read())
    b[24:32] = own[24:32]  # the digest of the undamaged container
    assert len(b) <= len(own), "the damaged package does not fit the resource"
    return b

def flip_in_readme(stage):
    path = os.path.join(stage, "payload", "readme.txt")
    data = bytearray(open(path, "rb").read())
    data[len(data) // 2] ^= 0x01
    open(path, "wb").write(data)

def flip_in_script(stage):
    path = os.path.join(stage, os.path.basename(manifest))
    text = open(path, encoding="utf-8").read()
    assert 'ProductFolder "Touch Panel"' in text
    # "e" is 0x65, "d" 0x64: one bit of the name's UTF-16 in the script block.
    open(path, "w", encoding="utf-8").write(text.replace('ProductFolder "Touch Panel"', 'ProductFolder "Touch Pandl"'))

env = bytearray(own)
if scenario == "bit-in-file":
    env = rebuilt(flip_in_readme)
elif scenario == "bit-in-script":
    env = rebuilt(flip_in_script)
elif scenario == "bit-in-header":
    env[24] ^= 0x01
elif scenario == "wrong-version":
    struct.pack_into("<I", env, 8, 2)
elif scenario == "truncated":
    # The resource's data entry (offset to data, size, code page, reserved) names
    # the envelope's size: it is halved.
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<HxxxxxxxxxxxxH", exe, pe + 6)
    table = pe + 24 + optional_size
    def rva_of(offset):
        for i in range(sections):
            size, rva, raw_size, raw = struct.unpack_from("<IIII", exe, table + 40 * i + 8)
            if raw <= offset < raw + raw_size:
                return rva + offset - raw
    entry = exe.find(struct.pack("<II", rva_of(at), len(own)))
    assert entry > 0, "the resource's data entry was not found"
    struct.pack_into("<I", exe, entry + 4, len(own) // 2)
else:
    sys.exit("unknown scenario " + scenario)
exe[at:at + len(env)] = env
open(exe_path, "wb").write(exe)
PY

rm -f "$GUI_DIR/setup.log"
gui_settings "$settings"
gui_start
gui_close_box 'The setup program is damaged; download it again.' || gui_fail "$scenario: no damaged-package box"
expect_exit 1603
log=$GUI_DIR/setup.log
[ -f "$log" ] || gui_fail "$scenario: no run log"
tr -d '\r' < "$log" | grep -Eq 'package check: damaged: (digest [0-9a-f]{16} expected, [0-9a-f]{16} found|the envelope does not unpack \(digest [0-9a-f]{16} expected, none found\))' ||
  { cat "$log" >&2; gui_fail "$scenario: the run log names no digests"; }
tr -d '\r' < "$log" | grep -q 'removal\|previous installation' && { cat "$log" >&2; gui_fail "$scenario: a removal was started"; }
after=$(snapshot)
[ "$before" = "$after" ] || gui_fail "$scenario: the machine changed: $(diff <(echo "$before") <(echo "$after") | head -5)"
gui_log "$scenario: nothing changed; exit $GUI_SETUP_EXIT"
exit 0
