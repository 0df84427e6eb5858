#!/usr/bin/env bash
# Holds src/ to its folder order: each folder includes only itself and the
# folders below it, and only src/platform reaches SDL, libpng, POSIX headers,
# files, the clock or the environment. Usage: check_includes.sh SRC_DIR
set -u
src="${1:?usage: check_includes.sh SRC_DIR}"

# Folders from the bottom up, and what each may include.
declare -A allowed=(
  [platform]="platform"
  [expr]="platform expr"
  [document]="platform expr document"
  [layers]="platform expr document layers"
  [ui]="platform expr document layers ui"
  [render]="platform expr document layers ui render"
  [files]="platform expr document layers ui render files"
  [commands]="platform expr document layers ui render files commands"
  [shell]="platform expr document layers ui render files commands shell"
)

status=0
while IFS= read -r file; do
  rel="${file#"$src"/}"
  folder="${rel%%/*}"
  [ "$folder" = "$rel" ] && folder=shell  # main.cpp at the top
  if [ -z "${allowed[$folder]+x}" ]; then
    echo "$rel: folder '$folder' is not in the include table"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    to="${target%%/*}"
    case " ${allowed[$folder]} " in
      *" $to "*) ;;
      *) echo "$rel:$line: $folder includes $target"; status=1 ;;
    esac
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" |
           sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(find "$src" -name '*.cpp' -o -name '*.h' | sort)

pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|cairo|png\.h|gif_lib\.h|unistd\.h|sys/|dirent\.h|fcntl\.h|pthread\.h|dlfcn\.h|termios\.h|poll\.h|signal\.h|csignal|fenv\.h|cfenv|filesystem|fstream|cstdio|stdio\.h|chrono|thread|ctime|time\.h)'
hits=$( (grep -rnE "$pattern" "$src" --include='*.cpp' --include='*.h'; grep -rnE '\b(getenv|fopen|system|popen)[[:space:]]*\(' "$src" --include='*.cpp' --include='*.h') | grep -v "^$src/platform/")
if [ -n "$hits" ]; then
  echo "platform headers or calls used outside src/platform:"
  echo "$hits"
  status=1
fi
exit $status
