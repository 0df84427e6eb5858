#!/usr/bin/env bash
# Builds zlib, libpng and giflib for the browser from Debian's sources (the
# compiler's own ports would download them) into LIBS_DIR/prefix. A second
# run with the libraries in place does nothing.
# usage: web/build_libs.sh LIBS_DIR
set -euo pipefail
libs=$(mkdir -p "$1" && cd "$1" && pwd)
prefix="$libs/prefix"
if [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libgif.a" ] && [ -f "$prefix/lib/libz.a" ]; then
  exit 0
fi
export NODE_PATH=/usr/share/nodejs
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs source lines; they are added beside the machine's own
# binary lines, for the same archive and suites.
enable_sources() {
  local list=/etc/apt/sources.list.d/layerplot-sources.sources
  [ -f "$list" ] && return 0
  local origin
  origin=$(grep -h '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1 | awk '{print $2}')
  [ -n "$origin" ] || origin=http://deb.debian.org/debian
  local suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$origin" "$suite" "$suite" | $sudo tee "$list" >/dev/null
  $sudo apt-get update -qq
}

fetch_source() {  # package, folder glob
  local package=$1 pattern=$2
  if ! compgen -G "$libs/src/$pattern" >/dev/null; then
    enable_sources
    (cd "$libs/src" && apt-get source -qq "$package" >/dev/null)
  fi
  compgen -G "$libs/src/$pattern" | head -1
}

mkdir -p "$libs/src" "$prefix"
zlib_dir=$(fetch_source zlib 'zlib-[0-9]*/')
png_dir=$(fetch_source libpng1.6 'libpng1.6-[0-9]*/')
gif_dir=$(fetch_source giflib 'giflib-[0-9]*/')

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
flags="-O2"

# zlib: its configure script knows the compiler from CC.
(cd "$zlib_dir" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" >/dev/null \
  && emmake make -j"$jobs" libz.a >/dev/null && emmake make install >/dev/null)

# libpng: its CMake build, the static library only, against that zlib.
emcmake cmake -S "$png_dir" -B "$libs/build-png" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DCMAKE_C_FLAGS="$flags" >/dev/null
cmake --build "$libs/build-png" -j"$jobs" >/dev/null
cmake --install "$libs/build-png" >/dev/null

# giflib: its library sources compiled straight (its Makefile builds tools and a shared library).
gif_objects=()
for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
  [ -f "$gif_dir/$c.c" ] || continue
  emcc $flags -c "$gif_dir/$c.c" -o "$libs/src/gif_$c.o"
  gif_objects+=("$libs/src/gif_$c.o")
done
emar rcs "$prefix/lib/libgif.a" "${gif_objects[@]}"
mkdir -p "$prefix/include"
cp "$gif_dir/gif_lib.h" "$prefix/include/"
echo "web libraries built in $prefix"
