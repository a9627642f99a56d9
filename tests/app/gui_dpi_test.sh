#!/usr/bin/env bash
# setup.exe on a screen at 150 % or 200 % (LogPixels 144 or 192), on an Xvfb
# display of its own that is large enough for the scaled window:
#   - the window maps at 1.5 or 2 times 706 x 402, centred on the screen;
#   - the Language page is the larger artwork set laid one for one on the
#     screen: the screenshot matches a page composed from that set and not the
#     100 % page enlarged;
#   - a language button, Browse (the folder dialog opens and is cancelled) and
#     Agree answer clicks at their scaled places, and the whole road installs.
# Screenshots land in OUT_DIR/dpi<DPI>-<page>.png.
#   gui_dpi_test.sh SETUP_EXE TOUCHPLUG_EXE OUT_DIR SKIN_IMAGE_DIR DPI
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/wine-lib.sh"
. "$top/tests/app/gui_lib.sh"
export TOUCHPLUG_EXE=$(realpath "$2")
images=$4
GUI_DPI=$5
screen_w=2560 screen_h=1600

TOUCH_XVFB_SCREEN=${screen_w}x${screen_h} xvfb_start || exit 1
gui_begin "$1" "$3"
trap 'rc=$?; gui_cleanup; xvfb_stop; exit $rc' EXIT
wine_set_dpi "$GUI_DPI"
shot=dpi$GUI_DPI

# gui_shot NAME once the window has come to rest: two shots 0.3 s apart are the
# same (the fade-in's length depends on how fast the frames come).
shot_at_rest() {
  local i
  gui_shot "$1"
  for ((i = 0; i < 30; i++)); do
    sleep 0.3
    gui_shot "$1-again"
    [ "$(gui_diff "$1" "$1-again")" = 0 ] && return 0
    mv "$GUI_OUT/$1-again.png" "$GUI_OUT/$1.png"
  done
  gui_fail "the window does not come to rest"
}

gui_start
gui_wait_window
gui_wait_input english  # the window's fade-in
gui_locate
width=$(gui_px 706) height=$(gui_px 402)
gui_log "window at $GUI_X,$GUI_Y, $GUI_W x $GUI_H"
[ "$GUI_W" = "$width" ] && [ "$GUI_H" = "$height" ] || gui_fail "window $GUI_W x $GUI_H, expected $width x $height"
[ "$GUI_X" = $(((screen_w - width) / 2)) ] && [ "$GUI_Y" = $(((screen_h - height) / 2)) ] ||
  gui_fail "window at $GUI_X,$GUI_Y, not centred"
gui_park_mouse
shot_at_rest "$shot-1-language"

# The Language page composed from an artwork set, over black as Xvfb shows
# partial alpha: the background, the logo, the five language buttons and the
# close button at their layout places times the scale.
compose_language_page() {
  local offset=$1 scale_dpi=$2 out=$3 args=() entry
  px() { echo $((($1 * scale_dpi + 48) / 96)); }
  for entry in "201 674 1" "204 125 71" "205 150 282" "208 210 283" "227 265 283" "224 325 283" "237 385 283"; do
    set -- $entry
    args+=("$images/$(($1 + offset)).png" -geometry "+$(px "$2")+$(px "$3")" -composite)
  done
  convert -size "$(px 706)x$(px 402)" xc:black "$images/$((200 + offset)).png" -composite "${args[@]}" \
    -alpha off "$out"
}
case $GUI_DPI in
  144) offset=100 ;;
  192) offset=200 ;;
  *) gui_fail "no artwork set for $GUI_DPI DPI" ;;
esac
compose_language_page "$offset" "$GUI_DPI" "$GUI_OUT/$shot-reference.png"
compose_language_page 0 96 "$GUI_OUT/$shot-reference-small.png"
convert "$GUI_OUT/$shot-reference-small.png" -resize "${width}x${height}!" "$GUI_OUT/$shot-reference-enlarged.png"
# Pixels that differ by more than a rounding of the compositing.
differing() { compare -metric AE -fuzz 2% "$GUI_OUT/$1.png" "$GUI_OUT/$2.png" null: 2>&1 | cut -d' ' -f1; }
own=$(differing "$shot-1-language" "$shot-reference")
enlarged=$(differing "$shot-1-language" "$shot-reference-enlarged")
gui_log "Language page: $own pixels differ from its own set, $enlarged from the 100 % page enlarged"
[ "$own" -lt $((width * height / 1000)) ] || gui_fail "the Language page is not its own artwork set"
[ "$enlarged" -gt $((own * 10 + 1000)) ] || gui_fail "the Language page looks like the 100 % page enlarged"

gui_click english
# The cross-fade, then the box rolls.
gui_wait_input agree
gui_park_mouse
gui_shot "$shot-2-license"
[ "$(gui_diff "$shot-1-language" "$shot-2-license")" -gt 10000 ] || gui_fail "no License page"
# The path label (layout 103, 280, 500 x 50), cut out of a shot.
path_label() {
  convert "$GUI_OUT/$1.png" -crop "$(gui_px 500)x$(gui_px 50)+$(gui_px 103)+$(gui_px 280)" +repage "$GUI_OUT/$1-path.png"
}
# The label's reference is taken once it has come to rest: under load the shot
# above can still catch the end of the cross-fade (the license box rolls on, so
# the whole window never rests on this page).
path_label "$shot-2-license"
for ((try = 0; ; try++)); do
  [ "$try" -lt 30 ] || gui_fail "the path label does not come to rest"
  sleep 0.3
  gui_shot "$shot-2-license-again"
  path_label "$shot-2-license-again"
  [ "$(gui_diff "$shot-2-license-path" "$shot-2-license-again-path")" = 0 ] && break
  mv "$GUI_OUT/$shot-2-license-again-path.png" "$GUI_OUT/$shot-2-license-path.png"
done

# Browse opens the folder dialog; Escape cancels it and nothing changes. A click
# while the cross-fade still runs (slow frames under load) is ignored: try again.
dialog=
for ((try = 0; try < 3; try++)); do
  gui_click browse
  dialog=$(gui_find_window 'Browse for Folder' 4)
  [ -n "$dialog" ] && break
done
[ -n "$dialog" ] || gui_fail "Browse opened no folder dialog"
gui_log "folder dialog open"
xdotool windowactivate --sync "$dialog" key Escape 2>/dev/null || xdotool key Escape
# Under load the dialog may take a while to go, or miss a key sent while it was
# still being activated: every 2 s the key goes to the dialog again, if it is
# still there (10 s at most).
for ((try = 1; ; try++)); do
  sleep 0.5
  [ -z "$(xdotool search --onlyvisible --name '^Browse for Folder$' 2>/dev/null)" ] && break
  [ "$try" -lt 20 ] || gui_fail "the folder dialog stays open"
  [ $((try % 4)) = 0 ] && { xdotool windowactivate --sync "$dialog" key Escape 2>/dev/null || true; }
done
gui_park_mouse
gui_shot "$shot-2-license-after-browse"
# The path label still shows the same folder.
path_label "$shot-2-license-after-browse"
[ "$(gui_diff "$shot-2-license-path" "$shot-2-license-after-browse-path")" = 0 ] || gui_fail "the path label changed"

gui_click agree
gui_wait_device_page
gui_park_mouse
gui_shot "$shot-3-device"

gui_plug
sleep 1.5  # the cross-fade to the Installing page: four times the pixels of each frame at 200 %
gui_shot "$shot-4-installing"
sleep 1
gui_shot "$shot-4-installing-later"
# The trail is drawn through the display scale like everything else: the strip
# left of its area (layout x 20 to 100, y 50 to 330) shows the background alone
# on the Installing page as on the Device page, however long the trail has run
# (drawn unscaled, its glows and their smear would land there).
strip() {
  convert "$GUI_OUT/$1.png" -crop "$(gui_px 80)x$(gui_px 280)+$(gui_px 20)+$(gui_px 50)" +repage "$GUI_OUT/$1-strip.png"
}
for s in 3-device 4-installing 4-installing-later; do strip "$shot-$s"; done
for s in 4-installing 4-installing-later; do
  glow=$(compare -metric AE -fuzz 6% "$GUI_OUT/$shot-3-device-strip.png" "$GUI_OUT/$shot-$s-strip.png" null: 2>&1 | cut -d' ' -f1)
  gui_log "$s: $glow pixels left of the trail's area differ from the Device page"
  [ "${glow:-1}" -lt 20 ] || gui_fail "the trail is drawn outside its area at $GUI_DPI DPI ($s)"
done

gui_wait_exit 90
[ "$GUI_SETUP_EXIT" = 0 ] || gui_fail "exit code $GUI_SETUP_EXIT, expected 0"
gui_installed || gui_fail "product not installed"
gui_log "PASS $GUI_DPI DPI"
