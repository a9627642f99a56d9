#!/usr/bin/env bash
# The import tables of the product's programs hold KnownDLLs only: the loader takes
# those from the system folder whatever lies beside the program, before its first
# statement can restrict the search order.  usage: import_tables_test.sh OBJDUMP EXE...
set -u
objdump=$1
shift
# The KnownDLLs that Windows 7, 8.1, 10 and 11 (every Windows the manifest names)
# all have (HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs):
# combase, coml2, gdiplus and shcore are KnownDLLs of the newer ones only, so
# setup.exe binds gdiplus at run time (cmake/gdiplus_delay.cmake).
known=" $(echo advapi32 clbcatq comdlg32 difxapi gdi32 imagehlp imm32 kernel32 msctf \
  msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi user32 wldap32 ws2_32) "
fails=0
for exe in "$@"; do
  imports=$("$objdump" -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' | sed 's/\.dll$//')
  [ -n "$imports" ] || { echo "FAIL: $exe: no import table read"; fails=$((fails + 1)); continue; }
  for dll in $imports; do
    case "$known" in
      *" $dll "*) ;;
      *) echo "FAIL: $(basename "$exe") imports $dll.dll, which is no KnownDLL"; fails=$((fails + 1)) ;;
    esac
  done
done
[ "$fails" = 0 ] && echo "import tables: KnownDLLs only"
exit $((fails > 0))
