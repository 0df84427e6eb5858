#!/usr/bin/env bash
# layerplot and layerplot87 record the same animation file for the same
# graph ("Save to disk" set, both corners of the frame area kept), and both
# play it back alike. The wave moves with t while the view turns; the time
# status line is off, since the free bytes it shows change from run to run.
set -u
lp48=$(realpath "$1"); lp87=$(realpath "$2"); source_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/record" <<'SCRIPT'
key l
key Down
key Enter
key a
key Enter
key Enter
SCRIPT
cat >"$work/play" <<'SCRIPT'
key p
key Down
key Enter
key! x
snap played.png
SCRIPT
run() {  # program folder script
  (cd "$2" && LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$3" timeout -s KILL 60 "$1" >/dev/null 2>&1)
}
for program in "$lp48" "$lp87"; do
  dir="$work/$(basename "$program")"
  mkdir -p "$dir"
  cp "$source_dir/examples/WAVE.VXF" "$dir/"
  # In the animation record (record 1 at byte 1161): five frames (offset 36),
  # no time status (38), "Save to disk" (40).
  patch() { printf "$2" | dd of="$dir/WAVE.VXF" bs=1 seek=$((1161 + $1)) conv=notrunc status=none; }
  patch 36 '\005\000'
  patch 38 '\000'
  patch 40 '\001'
  run "$program" "$dir" "$work/record" || { echo "FAILED: $(basename "$program") did not record"; exit 1; }
done
a="$work/$(basename "$lp48")/ANIMATE1.ANM"; b="$work/$(basename "$lp87")/ANIMATE1.ANM"
# Five whole-screen frames of one chunk: 10 bytes of header, 4 of image header, 320 x 480.
[ "$(stat -c %s "$a")" -eq $((5 * (10 + 4 + 320 * 480))) ] || { echo "FAILED: wrong size $(stat -c %s "$a")"; exit 1; }
cmp -s "$a" "$b" || { echo "FAILED: the two programs wrote different files"; exit 1; }
for program in "$lp48" "$lp87"; do
  dir="$work/$(basename "$program")-play"
  mkdir -p "$dir"
  cp "$a" "$dir/"
  run "$program" "$dir" "$work/play" || { echo "FAILED: $(basename "$program") did not play"; exit 1; }
  [ -s "$dir/played.png" ] || { echo "FAILED: no picture after playback"; exit 1; }
done
cmp -s "$work/$(basename "$lp48")-play/played.png" "$work/$(basename "$lp87")-play/played.png" ||
  { echo "FAILED: the two programs played back different pictures"; exit 1; }
# A key! behind a line that waits for the user still stops a playback that
# runs until a key: the script goes on to its end instead of waiting for ever.
cat >"$work/play_behind" <<'SCRIPT'
key p
key Down
key Enter
key a
key! x
snap stopped.png
SCRIPT
dir="$work/behind"
mkdir -p "$dir"
cp "$a" "$dir/"
run "$lp48" "$dir" "$work/play_behind" || { echo "FAILED: a key! behind another line never stopped the playback"; exit 1; }
[ -s "$dir/stopped.png" ] || { echo "FAILED: the script did not reach its end"; exit 1; }
echo "same animation file from both programs; a key! behind another line stops a playback"
