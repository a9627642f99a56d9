#!/usr/bin/env bash
# pkgtool end to end: build from a manifest, list (golden JSON), extract, and the
# errors of each command.  usage: pkgtool_test.sh PKGTOOL
set -u
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# --- a payload and a manifest that uses every directive -----------------------
mkdir -p payload/bin/sub payload/lic payload/emptydir
printf 'A' > payload/a.exe
printf 'BB' > payload/bin/b.exe
printf 'CCC' > payload/bin/sub/c.dll
: > payload/empty.txt
printf '\xff\xfeE\x00' > payload/lic/en.txt
{
  echo '# every directive once'
  echo 'Root Pkg'
  echo ''
  echo 'Payload payload'
  echo 'CompanyFolder "Orvanel Co"'
  printf 'ProductFolder "Touch ""Panel"""\r\n'
  echo 'MainApplication a.exe'
  echo 'Uninstaller .\bin\b.exe'
  echo 'MainService \bin\sub\c.dll'
  echo 'StartMenuShortcut a.exe "Start A"'
  echo 'StartMenuShortcut bin\b.exe "Start B"'
  echo 'DesktopMenuEntry a.exe Menü'
  echo 'SystemFile empty.txt'
  echo 'DesktopShortcut bin\b.exe Desk'
  echo 'Service a.exe'
  echo 'Service bin\b.exe "the service"'
  echo 'DriverSet x86_install=a.exe x64_uninstall=bin\sub\c.dll'
  echo '   # an indented comment'
  echo 'LicenseText English lic\en.txt'
  echo 'LicenseText Korean lic\en.txt'
  echo 'AutoStart a.exe'
  echo 'LaunchAfterInstall bin\b.exe'
} > good.manifest

"$tool" build good.manifest -o good.pkg 2>build.err || fail "build of the good manifest"
# The product key names the last Service's file; a MainService naming another is
# worth a warning (and only that): the package is built all the same.
grep -qF 'good.manifest:9: MainService \bin\sub\c.dll has no effect: the product key names the last Service directive'"'"'s bin\b.exe' build.err ||
  { fail "no warning about MainService"; cat build.err; }
printf 'Root R\nPayload payload\nService a.exe\nMainService .\\a.exe\n' > main.manifest
"$tool" build main.manifest -o main.pkg 2>main.err && [ ! -s main.err ] ||
  { fail "MainService naming the last Service's file was warned about"; cat main.err; }
printf 'Root R\nPayload payload\nMainService a.exe\n' > nosvc.manifest
"$tool" build nosvc.manifest -o nosvc.pkg 2>nosvc.err && grep -qF 'the product key names no Service' nosvc.err ||
  { fail "MainService without any Service was not warned about"; cat nosvc.err; }
"$tool" build good.manifest -o again.pkg && cmp -s good.pkg again.pkg || fail "two builds differ"

expected='{"accepted": true, "script_complete": true, "root": "Pkg", "company": "Orvanel Co", "product": "Touch \"Panel\"", "main_application": "a.exe", "main_service": "bin\\sub\\c.dll", "uninstaller": "bin\\b.exe", "files": [{"path": "bin\\sub\\c.dll", "size": 3, "installed": "C:\\P\\Orvanel Co\\Touch \"Panel\"\\bin\\sub\\c.dll"}, {"path": "bin\\b.exe", "size": 2, "installed": "C:\\P\\Orvanel Co\\Touch \"Panel\"\\bin\\b.exe"}, {"path": "lic\\en.txt", "size": 4, "installed": "C:\\P\\Orvanel Co\\Touch \"Panel\"\\lic\\en.txt"}, {"path": "empty.txt", "size": 0, "installed": "C:\\P\\Orvanel Co\\Touch \"Panel\"\\empty.txt"}, {"path": "a.exe", "size": 1, "installed": "C:\\P\\Orvanel Co\\Touch \"Panel\"\\a.exe"}], "start_menu_shortcuts": [{"path": "bin\\b.exe", "text": "Start B"}, {"path": "a.exe", "text": "Start A"}], "desktop_menu_entries": [{"path": "a.exe", "text": "Menü"}], "desktop_shortcuts": [{"path": "bin\\b.exe", "text": "Desk"}], "system_files": ["empty.txt"], "autostart": ["a.exe"], "launch_after_install": ["bin\\b.exe"], "services": [{"path": "bin\\b.exe", "description": "the service"}, {"path": "a.exe", "description": null}], "driver_sets": [{"x86_install": "a.exe", "x64_install": null, "x86_uninstall": null, "x64_uninstall": "bin\\sub\\c.dll"}], "licenses": [{"code": 4, "path": "lic\\en.txt"}, {"code": 1, "path": "lic\\en.txt"}]}'
actual=$("$tool" list --json --target 'C:\P' good.pkg)
rc=$?
[ "$rc" = 0 ] || fail "list exit $rc"
[ "$actual" = "$expected" ] || { fail "list --json differs"; echo "  got:      $actual"; echo "  expected: $expected"; }
# Without --target there is no "installed"; the readable table names every file.
"$tool" list --json good.pkg | grep -q '"installed"' && fail "installed without --target"
table=$("$tool" list good.pkg) || fail "list (table)"
# Without a product folder the files go to a folder named after the package root.
printf 'Root "Pkg Root"\nPayload payload\nCompanyFolder C\n' > noproduct.manifest
"$tool" build noproduct.manifest -o noproduct.pkg || fail "build without a product folder"
grep -qF '"installed": "C:\\P\\C\\Pkg Root\\a.exe"' <<<"$("$tool" list --json --target 'C:\P' noproduct.pkg)" ||
  fail "without a product folder the files are not listed below the root's name"
# --dir names the product folder itself (setup.exe's /dir=): the files go straight into it.
grep -qF '"installed": "C:\\Kiosk\\Touch\\bin\\sub\\c.dll"' <<<"$("$tool" list --json --dir 'C:\Kiosk\Touch' good.pkg)" ||
  fail "--dir does not list the files directly in that folder"
"$tool" list --target 'C:\P' --dir 'C:\Q' good.pkg >/dev/null 2>&1 && fail "--target and --dir together were taken"
for f in 'bin\sub\c.dll' 'empty.txt' 'Start B' 'the service'; do
  grep -qF "$f" <<<"$table" || fail "table lacks $f"
done

# --- extract ---------------------------------------------------------------------
"$tool" extract good.pkg out || fail "extract"
diff -r payload out/Pkg >/dev/null || fail "extracted tree differs from the payload"

# A folder named ".." (same length as "zz", patched in place) must not be written.
mkdir -p evil/zz && printf 'x' > evil/zz/f
printf 'Root R\nPayload evil\n' > evil.manifest
"$tool" build evil.manifest -o evil.pkg --store || fail "build evil"
python3 - <<'PY'
b = open("evil.pkg", "rb").read()
open("evil.pkg", "wb").write(b.replace("zz".encode("utf-16-le"), "..".encode("utf-16-le")))
PY
"$tool" extract evil.pkg ext 2>/dev/null
[ $? = 2 ] || fail "extract of a '..' folder did not fail with 2"
[ -e f ] || [ -e ext/f ] || [ -e ext/R ] && fail "extract wrote something for an unsafe package"

# A link below the target where the package writes: nothing goes through it, and
# nothing is written at all. Each case plants one link in a fresh target.
mkdir -p outside
for planted in "Pkg" "Pkg/bin" "Pkg/bin/sub/c.dll" "Pkg/a.exe"; do
  rm -rf linked outside/* && mkdir -p "linked/$(dirname "$planted")"
  ln -s "$work/outside" "linked/$planted"
  err=$("$tool" extract good.pkg linked 2>&1)
  [ $? = 2 ] || fail "extract through a link at $planted did not fail with 2"
  grep -qF "linked/$planted: a link stands where the package writes" <<<"$err" || fail "link message: $err"
  [ -z "$(ls -A outside)" ] || fail "extract wrote through the link at $planted"
  [ "$(find linked -type f | wc -l)" = 0 ] || fail "extract wrote files beside the link at $planted"
done
# A file the package writes that has a second name elsewhere (a hard link, which
# any user can make to a file they may read): written, it would change the other
# name's file. Refused as a link is, and the other file keeps its bytes.
rm -rf linked && mkdir -p linked/Pkg && printf 'precious' > outside/keep
ln outside/keep linked/Pkg/a.exe
err=$("$tool" extract good.pkg linked 2>&1)
[ $? = 2 ] || fail "extract over a hard link did not fail with 2"
grep -qF "linked/Pkg/a.exe: a link stands where the package writes" <<<"$err" || fail "hard link message: $err"
[ "$(cat outside/keep)" = precious ] || fail "extract wrote through the hard link"
rm -f outside/keep
# A link that is not on the way of any package path is left alone.
rm -rf linked && mkdir linked && ln -s "$work/outside" linked/elsewhere
"$tool" extract good.pkg linked || fail "extract beside an unrelated link"

# Names the installer would join into paths outside their folder: list and extract
# refuse the package and name the culprit. Each name is patched in place over a
# harmless one of the same length.
mkdir -p named/abc && printf 'x' > named/abc/NULL && printf 'y' > named/trail
printf 'Root R\nPayload named\nCompanyFolder Orv\nStartMenuShortcut trail Start\n' > named.manifest
"$tool" build named.manifest -o named.pkg --store || fail "build named"
patched() {  # patched FROM TO: named.pkg with FROM replaced by TO
  python3 - "$1" "$2" <<'PY'
import sys
b = open("named.pkg", "rb").read()
f, t = (a.encode("utf-16-le") + b"\0\0" for a in sys.argv[1:3])
assert f in b and len(f) == len(t)
open("hostile.pkg", "wb").write(b.replace(f, t))
PY
}
for pair in "NULL:NUL." "NULL:COM1" "abc:a:b" "trail:tra\\l" "Orv:..." "Start:aux.x" "abc:.. "; do
  from=${pair%%:*} to=${pair#*:}
  patched "$from" "$to"
  rm -rf hostile-out
  out=$("$tool" list --json hostile.pkg 2>err.txt)
  [ $? = 2 ] && [ "$out" = '{"accepted": false}' ] || fail "list accepted the name $to"
  grep -qF "is not a plain name" err.txt || fail "list did not name the culprit $to: $(cat err.txt)"
  "$tool" extract hostile.pkg hostile-out 2>/dev/null
  [ $? = 2 ] && [ ! -e hostile-out ] || fail "extract of the name $to"
done

# --- list exit codes -------------------------------------------------------------
head -c 20 good.pkg > short.pkg
out=$("$tool" list --json short.pkg 2>/dev/null)
[ $? = 2 ] && [ "$out" = '{"accepted": false}' ] || fail "truncated package: exit and output"
"$tool" list --json missing.pkg >/dev/null 2>&1
[ $? = 2 ] || fail "unreadable package"
printf 'Root R\nPayload payload\nCompanyFolder C\nDriverSet x86_uninstall=nope.bat\nProductFolder P\n' > early.manifest
"$tool" build early.manifest -o early.pkg --allow-missing 2>/dev/null || fail "--allow-missing"
out=$("$tool" list --json early.pkg)
[ $? = 1 ] || fail "script stopped early: exit"
grep -q '"script_complete": false, "root": "R", "company": "C", "product": ""' <<<"$out" || fail "early stop output: $out"

# --- build errors: each names the manifest and line and exits 2 -----------------
long=$(printf 'n%.0s' $(seq 260))
check_error() {  # check_error LINE "manifest line" "text of the message"
  local line=$1 directive=$2 message=$3
  printf 'Root R\nPayload payload\n%s\n' "$directive" > bad.manifest
  local err
  err=$("$tool" build bad.manifest -o bad.pkg 2>&1 >/dev/null)
  local rc=$?
  [ "$rc" = 2 ] || fail "[$directive] exit $rc"
  grep -qF "bad.manifest:$line: " <<<"$err" && grep -qF "$message" <<<"$err" || fail "[$directive] message: $err"
}
check_error 3 'Shortcut a.exe' 'unknown directive Shortcut'
check_error 3 'StartMenuShortcut a.exe' 'StartMenuShortcut: wrong arguments'
check_error 3 'MainApplication nope.exe' 'nope.exe is not in the payload'
check_error 3 'MainApplication Bin\b.exe' 'Bin\b.exe is not in the payload'
check_error 3 "CompanyFolder $long" 'is longer than 259 characters'
check_error 3 "DesktopShortcut a.exe $long" 'is longer than 259 characters'
check_error 3 $'CompanyFolder \xff' 'text is not UTF-8'
check_error 3 'Service a.exe "open' 'unterminated quote'
check_error 3 'DriverSet x86=a.exe' 'is not SLOT=PATH'
check_error 3 'LicenseText French a.exe' 'unknown language French'
check_error 3 'Root S' 'Root given twice'
check_error 3 'Payload other' 'Payload given twice'
check_error 3 'CompanyFolder ..' '".." is not one plain folder name'
check_error 3 'ProductFolder a\b' '"a\b" is not one plain folder name'
check_error 3 'ProductFolder NUL.txt' '"NUL.txt" is not one plain folder name'
check_error 3 'StartMenuShortcut a.exe ..\..\Startup\x' '"..\..\Startup\x" cannot be a link file name'
check_error 3 'DesktopShortcut a.exe "trail "' '"trail " cannot be a link file name'
check_error 3 'DesktopShortcut a.exe COM1' '"COM1" cannot be a link file name'
check_error 3 'DesktopMenuEntry a.exe x\command' '"x\command" cannot be a menu entry'
# Payload names the installer could not write where they belong.
for name in CON nul.txt 'trail.' 'trail ' 'a:b' $'tab\tname'; do
  rm -rf badnames && mkdir badnames && printf 'x' > "badnames/$name"
  printf 'Root R\nPayload badnames\n' > bad.manifest
  err=$("$tool" build bad.manifest -o bad.pkg 2>&1)
  [ $? = 2 ] && grep -qF "not a name the installer can write" <<<"$err" || fail "payload file name [$name]: $err"
done
rm -rf badnames && mkdir -p badnames/LPT1 && printf 'x' > badnames/LPT1/f
printf 'Root R\nPayload badnames\n' > bad.manifest
"$tool" build bad.manifest -o bad.pkg 2>&1 | grep -qF "LPT1: not a name the installer can write" || fail "payload folder LPT1"
printf 'Root R\nPayload payload\nService a.exe "desc\0ription"\n' > bad.manifest
"$tool" build bad.manifest -o bad.pkg 2>&1 | grep -qF 'bad.manifest:3: text holds a NUL character' || fail "NUL in a text"
printf 'Root CON\n' > bad.manifest
"$tool" build bad.manifest -o bad.pkg 2>&1 | grep -qF 'bad.manifest:1: Root must be one plain folder name' || fail "device root"
printf 'Root ..\n' > bad.manifest
"$tool" build bad.manifest -o bad.pkg 2>&1 | grep -qF 'bad.manifest:1: Root must be one plain folder name' || fail "unsafe root"
printf 'Payload payload\n' > bad.manifest
"$tool" build bad.manifest -o bad.pkg 2>&1 | grep -qF 'bad.manifest: no Root line' || fail "missing root"
# A folder path over 259 characters (file names on the build machine stop at 255).
hundred=$(printf 'd%.0s' $(seq 100))
mkdir -p "longp/$hundred/$hundred/$hundred"
printf 'Root R\nPayload longp\n' > bad.manifest
"$tool" build bad.manifest -o bad.pkg 2>&1 | grep -qF 'folder path is longer than 259 characters' || fail "long payload folder"

# The installer reads folders nested 128 levels deep and rejects deeper ones:
# build refuses those before it writes anything, and takes 128 levels.
deep=payload-deep
mkdir -p "$deep/$(printf 'a/%.0s' $(seq 127))a"
printf 'x' > "$deep/$(printf 'a/%.0s' $(seq 128))f"
printf 'Root R\nPayload %s\nMainApplication %s\n' "$deep" "$(printf 'a\\%.0s' $(seq 128))f" > deep.manifest
"$tool" build deep.manifest -o deep.pkg || fail "128 levels of folders"
"$tool" list deep.pkg >/dev/null || fail "128 levels do not list"
mkdir "$deep/$(printf 'a/%.0s' $(seq 128))a"
rm -f deep.pkg
err=$("$tool" build deep.manifest -o deep.pkg 2>&1)
[ $? = 2 ] && grep -qF 'folders nest deeper than 128 levels' <<<"$err" || fail "129 levels: $err"
[ -e deep.pkg ] && fail "a refused payload left a package"

# A package that cannot be written leaves nothing behind and says so.
err=$("$tool" build good.manifest -o payload 2>&1)
[ $? = 2 ] && grep -qF 'payload: cannot write' <<<"$err" || fail "unwritable output: $err"

# --- the two forms: envelope (the default) and bare container (--store) ------------
magic=$'\x89TPK'
mkdir -p forms/text forms/noise
python3 - <<'PY'
import os, random
rng = random.Random(7)
# Compressible text over more than one 64 KiB block, and noise that is stored.
open("forms/text/readme.txt", "w").write("".join(f"line {i}: the touch panel driver\n" for i in range(20000)))
open("forms/noise/blob.bin", "wb").write(rng.randbytes(300000))
open("forms/empty.txt", "wb").close()
PY
printf 'Root F\nPayload forms\nCompanyFolder C\nProductFolder P\n' > forms.manifest
printf 'Root N\nPayload forms/noise\nCompanyFolder C\n' > noise.manifest
"$tool" build forms.manifest -o packed.pkg || fail "build (compressed)"
"$tool" build forms.manifest -o level3.pkg --compress=3 || fail "build --compress=3"
"$tool" build forms.manifest -o stored.pkg --store || fail "build --store"
"$tool" build noise.manifest -o noise.pkg || fail "build of noise"
[ "$(head -c 4 packed.pkg)" = "$magic" ] || fail "the default build is not an envelope"
[ "$(head -c 4 stored.pkg)" != "$magic" ] || fail "--store wrote an envelope"
[ "$(stat -c %s packed.pkg)" -lt $(( $(stat -c %s stored.pkg) / 2 )) ] || fail "the text did not compress"
# Random data gains nothing: its piece is stored, so the envelope is the container
# and a header.
[ "$(stat -c %s noise.pkg)" -lt 301000 ] || fail "noise grew in the envelope: $(stat -c %s noise.pkg)"
"$tool" build forms.manifest -o again.pkg && cmp -s packed.pkg again.pkg || fail "two compressed builds differ"
for p in packed level3 stored noise; do
  out=$("$tool" verify $p.pkg)
  [ $? = 0 ] || fail "verify $p: $out"
done
"$tool" verify stored.pkg | grep -qF 'carries no digest' || fail "verify of a bare container"
"$tool" verify packed.pkg | grep -qE 'whole: container of [0-9]+ bytes, digest [0-9a-f]{16}$' || fail "verify output"
[ "$("$tool" list --json packed.pkg)" = "$("$tool" list --json stored.pkg)" ] || fail "the two forms list differently"
for p in packed level3 stored; do
  rm -rf "x-$p" && "$tool" extract $p.pkg "x-$p" || fail "extract $p"
  diff -r forms "x-$p/F" >/dev/null || fail "extract of $p differs from the payload"
done
for a in --compress=0 --compress=23 --compress= --compress=x "--store --compress"; do
  # shellcheck disable=SC2086
  "$tool" build forms.manifest -o bad.pkg $a >/dev/null 2>&1
  [ $? = 2 ] && [ ! -e bad.pkg ] || fail "build $a was accepted"
done

# Damaged envelopes: verify says so (1), list and extract refuse (2) and write
# nothing. Offsets: the header's fields, the piece table at 32, the piece at 40.
damage() {  # damage NAME SOURCE PYTHON-EXPRESSION-ON-b
  python3 - "$2" "$1.pkg" "$3" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read())
exec(sys.argv[3])
open(sys.argv[2], "wb").write(b)
PY
}
damage bit-in-piece packed.pkg 'b[len(b) // 2] ^= 0x10'
damage bit-in-stored noise.pkg 'b[-1000] ^= 0x01'
damage bit-in-digest packed.pkg 'b[24] ^= 0x01'
damage bit-in-size packed.pkg 'b[12] ^= 0x01'
damage bit-in-table packed.pkg 'b[32] ^= 0x01'
damage bit-in-form packed.pkg 'b[36] ^= 0x01'
damage wrong-version packed.pkg 'b[8] = 2'
damage truncated packed.pkg 'del b[-7:]'
damage header-only packed.pkg 'del b[20:]'
for d in bit-in-piece bit-in-stored bit-in-digest bit-in-size bit-in-table bit-in-form wrong-version truncated header-only; do
  out=$("$tool" verify $d.pkg)
  [ $? = 1 ] && grep -qF 'package damaged' <<<"$out" || fail "verify of $d: $out"
  out=$("$tool" list --json $d.pkg 2>/dev/null)
  [ $? = 2 ] && [ "$out" = '{"accepted": false}' ] || fail "list of $d"
  rm -rf "x-$d"
  "$tool" extract $d.pkg "x-$d" 2>/dev/null
  [ $? = 2 ] && [ ! -e "x-$d" ] || fail "extract of $d"
done
"$tool" verify bit-in-digest.pkg | grep -qE 'digest [0-9a-f]{16} expected, [0-9a-f]{16} found' || fail "digests not named"
"$tool" verify wrong-version.pkg | grep -qF 'version' || fail "a wrong version not named"
"$tool" verify missing.pkg >/dev/null 2>&1
[ $? = 2 ] || fail "verify of a missing file"

[ "$fails" = 0 ] && echo "pkgtool: all checks passed"
exit $((fails > 0))
