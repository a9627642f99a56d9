#!/usr/bin/env bash
# The interactive road through setup.exe in one language, driven with xdotool:
# Language page, a click on the language's button, the License page in that
# language with the license rolling, Agree, the Device page, the device
# arriving, the Installing page with the trail, the progress bar and the status
# texts, the completion, the fade-out and exit code 0 with the product installed.
# Screenshots of every page land in OUT_DIR/<language>-<page>.png.
#   gui_interactive_test.sh SETUP_EXE TOUCHPLUG_EXE OUT_DIR LANGUAGE
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
export TOUCHPLUG_EXE=$(realpath "$2")
lang=$4
[ -n "${GUI_BUTTON[$lang]:-}" ] || gui_fail "unknown language $lang"
# The languages this road runs in, each with the LanguageID it must leave behind.
case $lang in
  chinese) language_id=2052 ;;
  english) language_id=1033 ;;
  italian) language_id=1040 ;;
  german) language_id=1031 ;;
  korean) language_id=1042 ;;
  *) gui_fail "unknown language $lang" ;;
esac

gui_begin "$1" "$3"
gui_start
gui_wait_window
gui_wait_input "$lang"  # the window's fade-in
gui_park_mouse
gui_shot "$lang-1-language"

gui_click "$lang"
gui_wait_input agree  # the cross-fade, then the box rolls
gui_park_mouse
gui_shot "$lang-2-license"
sleep 1.5
gui_shot "$lang-2-license-later"
rolled=$(gui_diff "$lang-2-license" "$lang-2-license-later")
gui_log "license box: $rolled pixels changed in 1.5 s"
[ "${rolled:-0}" -gt 100 ] || gui_fail "the license text does not roll"
[ "$(gui_diff "$lang-1-language" "$lang-2-license")" -gt 10000 ] || gui_fail "no License page"
# The Disagree caption (the longest) stays on one line inside its face: the
# face's rows above and below the caption show only the face, as on Browse.
row_of() { convert "$GUI_OUT/$lang-2-license${3:-}.png" -crop "71x1+$1+$2" +repage -format '%#' info:; }
for y in 351 352 353 370 371 372; do
  [ "$(row_of 535 "$y")" = "$(row_of 375 "$y")" ] || gui_fail "the Disagree caption reaches row $y of its button"
done
# The page comes with nothing focused; the first Tab puts the focus and its
# ring on Agree.
gui_key Tab
sleep 0.3
gui_shot "$lang-2-license-keys"
[ "$(row_of 455 351 -keys)" != "$(row_of 455 351)" ] || gui_fail "no focus ring on Agree"
[ "$(row_of 535 351 -keys)" = "$(row_of 535 351)" ] || gui_fail "a focus ring on Disagree"

gui_click agree
gui_wait_device_page
gui_park_mouse
gui_shot "$lang-3-device"
gui_window_visible || gui_fail "window gone on the Device page"

gui_plug
sleep 0.9  # the cross-fade to the Installing page
gui_shot "$lang-4-installing"
# The page moves: a later shot differs. A loaded machine draws fewer frames, so
# the later shots come until one differs, for ten seconds at most.
moved=0
for ((i = 0; i < 25; i++)); do
  sleep 0.4
  gui_shot "$lang-4-installing-later"
  if [ "$(gui_diff "$lang-4-installing" "$lang-4-installing-later")" -gt 50 ]; then moved=1; break; fi
done
[ "$moved" = 1 ] || gui_fail "the Installing page does not move"
# Half way through the installation the progress bar is part filled: the done
# part bright, the track beside it faint. (A glow of the trail may pass over the
# bar, so the share of bright pixels is a measure, not an exact count: that the
# count never goes back is the window test's to show.)
filled() { convert "$GUI_OUT/$1.png" -crop 421x1+140+342 +repage -colorspace gray -threshold 47% -format '%[fx:int(100*mean)]' info:; }
part=
for ((i = 0; i < 40; i++)); do
  gui_shot "$lang-4-installing-bar"
  now=$(filled "$lang-4-installing-bar")
  if [ "$now" -gt 5 ] && [ "$now" -lt 95 ]; then part=$now; break; fi
  sleep 0.15
done
[ -n "$part" ] || gui_fail "the progress bar was never seen part filled (last $now %)"
gui_log "progress bar $part % filled"

gui_wait_exit 90
[ "$GUI_SETUP_EXIT" = 0 ] || gui_fail "exit code $GUI_SETUP_EXIT, expected 0"
gui_window_visible && gui_fail "window still visible after the exit"
gui_installed || gui_fail "product not installed"
got=$(wine_reg_query32 "$GUI_KEY" LanguageID)
gui_log "LanguageID = $got"
[ "$((got))" = "$language_id" ] || gui_fail "LanguageID $got, expected $language_id"
gui_log "PASS $lang"
