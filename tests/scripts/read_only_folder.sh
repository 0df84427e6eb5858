#!/usr/bin/env bash
# Save.. into a folder the user may not write, over a graph file the user
# may write: both programs show the refusal and leave the old file as it
# was, with nothing beside it (a save in place would have changed it).
# Permissions do not hold for root, so as root the programs run as the
# unprivileged user nobody; the same save into a writable folder is the
# control that shows the save would have changed the file.
set -u
lp48=$1; lp87=$2; src=$3
fail() { echo "FAILED: $*"; exit 1; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)

# save PROGRAM FOLDER SHOT: Save.. as KEEP in FOLDER, as the test's user;
# SHOT is the screen after it (the refusal's box, if any, then closed). The
# file there is not the graph's own, so the save asks to replace it: y.
save() {
  printf 'key s\ntext KEEP\nkey Enter\nkey y\nsnap %s\nkey Space\n' "$3" >"$work/script"
  chmod 644 "$work/script"
  (cd "$2" && LAYERPLOT_BACKEND=headless LAYERPLOT_SCRIPT="$work/script" \
    timeout -s KILL 60 "${as_user[@]}" "$1" >"$work/out" 2>&1)
}

for program in "$lp48" "$lp87"; do
  name=$(basename "$program")
  mkdir -p "$work/$name/read-only" "$work/$name/writable"
  install -m 755 "$program" "$work/$name/$name"
  for folder in read-only writable; do
    cp "$src/examples/SADDLE.VXF" "$work/$name/$folder/KEEP.VXF"
    chmod 666 "$work/$name/$folder/KEEP.VXF"
  done
  chmod 555 "$work/$name/read-only"
  chmod 777 "$work/$name/writable"
  "${as_user[@]}" test -x "$work/$name/$name" || fail "the test's user cannot run $work/$name/$name"
  "${as_user[@]}" touch "$work/$name/read-only/probe" 2>/dev/null &&
    fail "the folder is writable for the test's user ($(id -un)${as_user:+ as nobody})"

  mkdir -m 777 "$work/$name/shots"
  save "$work/$name/$name" "$work/$name/writable" "$work/$name/shots/saved.png" || fail "$name in a writable folder ended with $?: $(cat "$work/out")"
  ! cmp -s "$src/examples/SADDLE.VXF" "$work/$name/writable/KEEP.VXF" || fail "$name: the control save changed nothing"
  [ "$(stat -c %s "$work/$name/writable/KEEP.VXF")" -eq 3483 ] || fail "$name: the control save is not a whole graph"

  save "$work/$name/$name" "$work/$name/read-only" "$work/$name/shots/refused.png" ||
    fail "$name in a read-only folder ended with $?: $(cat "$work/out")"
  cmp -s "$src/examples/SADDLE.VXF" "$work/$name/read-only/KEEP.VXF" || fail "$name: the old file was not kept"
  [ "$(ls -A "$work/$name/read-only")" = KEEP.VXF ] || fail "$name left: $(ls -A "$work/$name/read-only")"
  [ -s "$work/$name/shots/refused.png" ] || fail "$name: no picture of the refusal"
  ! cmp -s "$work/$name/shots/refused.png" "$work/$name/shots/saved.png" || fail "$name: no refusal shown"
done
echo "a read-only folder keeps the old file${as_user:+ (as nobody)}"
