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

# The model lies below the screen: expr, document and layers reach no ui.
for model in expr/compiler.cpp document/graph_document.cpp layers/layer_chain.cpp; do
  rm -rf "$scratch/src" && cp -r "$root/src" "$scratch/src"
  printf '#include "ui/message_box.h"\n' >> "$scratch/src/$model"
  out=$(bash "$check" "$scratch/src") && { echo "ui included from $model passed the check"; exit 1; }
  case "$out" in
    *"$model:"*"includes ui/message_box.h"*) ;;
    *) echo "the include of ui from $model was not named: $out"; exit 1 ;;
  esac
done

rm -rf "$scratch/src" && cp -r "$root/src" "$scratch/src"
printf '#include <unistd.h>\n' >> "$scratch/src/ui/pointer.cpp"
out=$(bash "$check" "$scratch/src") && { echo "a POSIX header outside the platform passed the check"; exit 1; }
case "$out" in
  *"ui/pointer.cpp"*"unistd.h"*) ;;
  *) echo "the POSIX header was not named: $out"; exit 1 ;;
esac
echo "include table kept"
