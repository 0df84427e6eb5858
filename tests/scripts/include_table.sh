#!/usr/bin/env bash
# The include table holds on the source tree, and the check catches an upward
# include and a platform header outside src/platform in a copy of it.
set -u
root="$3"
check="$root/tools/check_includes.sh"
out=$(bash "$check" "$root/src") || { echo "the source tree breaks the include table:"; echo "$out"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/src" "$scratch/src"
printf '#include "shell/menu_bar.h"\n' >> "$scratch/src/render/view.cpp"
out=$(bash "$check" "$scratch/src") && { echo "an upward include passed the check"; exit 1; }
case "$out" in
  *"render/view.cpp:"*"render includes shell/menu_bar.h"*) ;;
  *) echo "the upward include was not named: $out"; exit 1 ;;
esac

rm -rf "$scratch/src" && cp -r "$root/src" "$scratch/src"
printf '#include <unistd.h>\n' >> "$scratch/src/ui/pointer.cpp"
out=$(bash "$check" "$scratch/src") && { echo "a POSIX header outside the platform passed the check"; exit 1; }
case "$out" in
  *"ui/pointer.cpp"*"unistd.h"*) ;;
  *) echo "the POSIX header was not named: $out"; exit 1 ;;
esac
echo "include table kept"
