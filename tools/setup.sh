#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where missing,
# and configures and builds a CMake folder (everything, or the one target
# given), quietly when nothing needs building.
# usage: tools/setup.sh BUILD_DIR [--target TARGET] [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install_packages.sh" cmake g++ pkg-config libsdl2-dev libpng-dev libgif-dev libtomlplusplus-dev libgtest-dev libbenchmark-dev \
  libcairo2-dev fonts-dejavu-core poppler-utils libxml2-utils xvfb xdotool imagemagick strace
build="$1"; shift
target=()
if [ "${1:-}" = --target ]; then
  target=(--target "$2"); shift 2
fi
cmake -S "$root" -B "$build" "$@" >/dev/null
# An up-to-date build says nothing: only the lines that name a target that
# is already built are left out, so compiling, linking and errors still show.
cmake --build "$build" "${target[@]}" -j"$(nproc)" 2>&1 | { grep -v -E '^\[ *[0-9]+%\] Built target |^Consolidate compiler generated dependencies' || true; }
