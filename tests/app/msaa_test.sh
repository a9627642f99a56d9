#!/usr/bin/env bash
# The installer window as a screen reader reads it, from another process through
# Microsoft Active Accessibility (msaa_probe), over every page in one language:
#   Language  the five language buttons by their own names and the close button,
#             push buttons with a default action; a Tab is heard as a focus move
#             to the first language, and a language's default action (pressed
#             through the reader, not the mouse) as a page change
#   License   the title, the license text whole (its first and last line), the
#             path and the space line as static texts; Agree pressed by its
#             default action
#   Device    the prompt; the close button
#   Installing the status line and the progress bar with its value; the product
#             installs and the window ends with 0
#   msaa_test.sh SETUP_EXE TOUCHPLUG_EXE MSAA_PROBE_EXE OUT_DIR LANGUAGE
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
export TOUCHPLUG_EXE=$(realpath "$2")
probe_exe=$(realpath "$3")
lang=$5
declare -A name=([english]=English [german]=Deutsch [chinese]=中文 [italian]=Italiano [korean]=한국어)
declare -A agree=([english]=Agree [german]="Stimme zu" [chinese]=同意 [italian]=Accetto [korean]=동의함)
declare -A close=([english]=Close [german]=Schließen [chinese]=关闭 [italian]=Chiudi [korean]=닫기)
declare -A title=([english]="License Agreement" [german]="Lizenzvereinbarung " [chinese]=安装协议
  [italian]="Contratto di Licenza" [korean]="라이선스 협정")
declare -A space=([english]="Space required: " [german]="Benötigter Speicherplatz: " [chinese]=所需空间：
  [italian]="Spazio richiesto: " [korean]="필요한 공간: ")
declare -A license=([english]=english [german]=german [chinese]=chinese [italian]=italian [korean]=korean)
[ -n "${name[$lang]:-}" ] || gui_fail "unknown language $lang"

# Roles as MSAA numbers them.
ROLE_CLIENT=10 ROLE_TEXT=41 ROLE_BUTTON=43 ROLE_PROGRESS=48

probe() { (cd "$TOUCH_WINE_ROOT" && wine "$probe_exe" "$@" 2>/dev/null) | tr -d '\r'; }
dump() {
  probe dump "$GUI_TITLE" > "$GUI_OUT/msaa-$lang-$1.txt"
  gui_log "$1: $(wc -l < "$GUI_OUT/msaa-$lang-$1.txt") lines"
  cat "$GUI_OUT/msaa-$lang-$1.txt" >&2
}
# has PAGE ROLE NAME: a child of that role and exact name.
has() {
  grep -qF -- "role=$2 " "$GUI_OUT/msaa-$lang-$1.txt" &&
    grep -F -- "role=$2 " "$GUI_OUT/msaa-$lang-$1.txt" | grep -qF -- " name=$3 value=" ||
    gui_fail "$1: no child of role $2 named '$3'"
}
press() { probe press "$GUI_TITLE" "$1" >&2 || gui_fail "default action of '$1' failed"; }

gui_begin "$1" "$4"
gui_start
gui_wait_window
gui_wait_input "$lang"

dump language
grep -q "^client role=$ROLE_CLIENT children=6 name=$GUI_TITLE " "$GUI_OUT/msaa-$lang-language.txt" ||
  gui_fail "language: the client is not the window's title with six children"
for n in 中文 English Italiano Deutsch 한국어 Close; do has language $ROLE_BUTTON "$n"; done
grep -q "action=Press" "$GUI_OUT/msaa-$lang-language.txt" || gui_fail "language: no default action"

# A listener, as a screen reader runs one, while a Tab moves the focus and the
# reader's own default action changes the page.
events=$GUI_OUT/msaa-$lang-events.txt
(cd "$TOUCH_WINE_ROOT" && exec wine "$probe_exe" listen "$GUI_TITLE" 6 2>/dev/null) > "$events" &
listener=$!
for ((i = 0; i < 100; i++)); do grep -q listening "$events" 2>/dev/null && break; sleep 0.1; done
gui_key Tab
sleep 0.5
press "${name[$lang]}"
sleep 1.5
wait "$listener"
tr -d '\r' < "$events" >&2
grep -q "^focus child=1 name=中文" "$events" || gui_fail "no focus event for the first language"
grep -q "^reorder child=0" "$events" || gui_fail "no event for the page change"

sleep 0.5
dump license
has license $ROLE_TEXT "${title[$lang]}"
text=$(iconv -f UTF-16 -t UTF-8 "$top/demo/package/payload/license/${license[$lang]}.txt" | tr -d '\r')
first=$(printf '%s\n' "$text" | sed -n '1p' | sed 's/^\xEF\xBB\xBF//')
last=$(printf '%s\n' "$text" | sed -n '/./p' | tail -1)
line=$(grep -F "role=$ROLE_TEXT " "$GUI_OUT/msaa-$lang-license.txt" | grep -F -- "$first" | head -1)
[ -n "$line" ] || gui_fail "license: no text starting with its first line"
case "$line" in *"$last"*) ;; *) gui_fail "license: the text is not whole (no '$last')" ;; esac
grep -F "role=$ROLE_TEXT " "$GUI_OUT/msaa-$lang-license.txt" | grep -qF 'Touch Panel' ||
  gui_fail "license: no install target"
grep -F "role=$ROLE_TEXT " "$GUI_OUT/msaa-$lang-license.txt" | grep -F -- " name=${space[$lang]}" |
  grep -qE '[0-9] [KMG]B' || gui_fail "license: no space line with the size needed"
has license $ROLE_BUTTON "${agree[$lang]}"
has license $ROLE_BUTTON "${close[$lang]}"
gui_wait_input agree
press "${agree[$lang]}"
gui_wait_device_page

dump device
grep -q "^child 1 role=$ROLE_TEXT " "$GUI_OUT/msaa-$lang-device.txt" || gui_fail "device: no prompt"
has device $ROLE_BUTTON "${close[$lang]}"

gui_plug
sleep 1.5
dump installing
grep -q "^child 1 role=$ROLE_TEXT " "$GUI_OUT/msaa-$lang-installing.txt" || gui_fail "installing: no status line"
grep -qE "role=$ROLE_PROGRESS .* value=[0-9]+%" "$GUI_OUT/msaa-$lang-installing.txt" ||
  gui_fail "installing: no progress bar with its value"
has installing $ROLE_BUTTON "${close[$lang]}"
expect_exit 0
gui_installed || gui_fail "product not installed"
gui_log "msaa $lang: passed"
