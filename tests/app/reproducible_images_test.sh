#!/usr/bin/env bash
# What keeps two builds of one commit byte-identical wherever they are built: no
# link time in any program's PE header, and no path of the build machine inside
# the images. (scripts/reproducible builds twice in two folders and compares.)
#   usage: reproducible_images_test.sh OBJDUMP SOURCE_DIR BINARY_DIR EXE...
set -u
objdump=$1 source=$2 binary=$3
shift 3
fails=0
for exe in "$@"; do
  name=$(basename "$exe")
  stamp=$("$objdump" -p "$exe" | awk -F'\t+' '/^Time\/Date/ {print $2}')
  [ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || { echo "FAIL: $name carries a time stamp: $stamp"; fails=$((fails + 1)); }
  for dir in "$source" "$binary"; do
    if grep -qaF "$dir" "$exe"; then
      echo "FAIL: $name holds the build machine's path $dir"
      fails=$((fails + 1))
    fi
  done
done
[ "$fails" = 0 ] && echo "reproducible images: no time stamp, no build path"
exit $((fails > 0))
