#!/usr/bin/env bash
# Only src/platform may reach SDL, libpng or POSIX headers; everything else
# goes through the platform's own headers.
set -u
src="$3/src"
pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|png\.h|unistd\.h|sys/|dirent\.h|fcntl\.h|pthread\.h|dlfcn\.h|termios\.h|poll\.h|signal\.h|fenv\.h|cfenv|filesystem|fstream|cstdio|stdio\.h|chrono|thread|ctime|time\.h)'
hits=$( (grep -rnE "$pattern" "$src" --include='*.cpp' --include='*.h'; grep -rnE '\b(getenv|fopen|system|popen)[[:space:]]*\(' "$src" --include='*.cpp' --include='*.h') | grep -v "^$src/platform/")
if [ -n "$hits" ]; then
  echo "platform headers used outside src/platform:"
  echo "$hits"
  exit 1
fi
echo "platform boundary kept"
