#!/usr/bin/env bash
# Checks the Debian package that ./package made, as a user and as Debian see
# it: its fields and files, lintian (no error), the desktop entry, both man
# pages, the file type, the programs unpacked into a scratch root (version,
# a picture of an installed example, and the desktop entry's command opening
# that example in a window under Xvfb), and `cmake --install` under another
# prefix giving the same tree.
# usage: tools/check_package.sh [PACKAGE_BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-package}" && pwd)
"$root/tools/install_packages.sh" lintian desktop-file-utils man-db dpkg-dev shared-mime-info \
  xvfb xdotool imagemagick
work=$(mktemp -d)
pid=""; xvfb_pid=""
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/layerplot_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") (run ./package)"

# Fields: the version is the programs' own, and Depends holds what the
# programs link and the SDL2 run time they open.
[ "$(dpkg-deb -f "$deb" Package)" = layerplot ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version field"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libcairo2 fonts-dejavu-core libpng16-16 libgif7 libc6 libstdc++6; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# Contents: every file a user and the desktop look for.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/layerplot /usr/bin/layerplot87 \
  /usr/share/man/man1/layerplot.1.gz /usr/share/man/man1/layerplot87.1.gz \
  /usr/share/layerplot/examples/SADDLE.VXF /usr/share/layerplot/examples/WAVE.VXF \
  /usr/share/doc/layerplot/README.md /usr/share/doc/layerplot/copyright \
  /usr/share/doc/layerplot/changelog.gz /usr/share/applications/layerplot.desktop \
  /usr/share/icons/hicolor/48x48/apps/layerplot.png /usr/share/icons/hicolor/128x128/apps/layerplot.png \
  /usr/share/icons/hicolor/256x256/apps/layerplot.png /usr/share/icons/hicolor/scalable/apps/layerplot.svg \
  /usr/share/mime/packages/layerplot.xml; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
examples=$(ls "$root"/examples/*.VXF | wc -l)
[ "$(grep -c '^/usr/share/layerplot/examples/.*\.VXF$' "$work/contents")" -eq "$examples" ] ||
  fail "the package does not hold every example"

# Debian's own checks: lintian errors fail, its warnings are shown.
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports an error"

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
usr="$work/root/usr"
# The entry's three categories make desktop-file-validate give a hint, no error.
desktop-file-validate "$usr/share/applications/layerplot.desktop" | grep -v ': hint: ' || true
desktop-file-validate "$usr/share/applications/layerplot.desktop" >/dev/null || fail "desktop entry"
grep -qx 'Categories=Education;Science;Math;' "$usr/share/applications/layerplot.desktop" || fail "categories"
for page in layerplot layerplot87; do
  text=$(MANWIDTH=80 man -l "$usr/share/man/man1/$page.1.gz" 2>"$work/man.err") || fail "man -l $page"
  [ ! -s "$work/man.err" ] || fail "man -l $page warns: $(cat "$work/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
    grep -q "^$section" <<<"$text" || fail "the page of $page has no $section"
  done
  for word in MOUSE NOMOUSE SWAP MCGALOW CGALOW CGAHIGH EGA VGA HERCULES LASER --render --animate --play \
    --scale --fps --help --version LAYERPLOT_BACKEND LAYERPLOT_SCRIPT LAYERPLOT_HEAP LAYERPLOT_FPS \
    LAYERPLOT_PRINTER; do
    grep -q -- "$word" <<<"$text" || fail "the page of $page does not name $word"
  done
done

# The file type: a database built from the package alone maps the extension
# to it in any case (a glob with no ":cs" flag ignores case).
update-mime-database "$usr/share/mime" 2>/dev/null || fail "update-mime-database"
grep -qx '[0-9]*:application/x-layerplot-graph:\*\.vxf' "$usr/share/mime/globs2" ||
  fail "no file type for *.vxf: $(cat "$usr/share/mime/globs2")"
grep -qx 'MimeType=application/x-layerplot-graph;' "$usr/share/applications/layerplot.desktop" ||
  fail "the desktop entry does not open graph files"

# The unpacked programs run: their version, and a picture of an installed
# example that is the picture the programs of the build draw.
for program in layerplot layerplot87; do
  [ "$("$usr/bin/$program" --version)" = "$program $version" ] || fail "$program --version"
  (cd "$work" && LAYERPLOT_BACKEND=headless "$usr/bin/$program" --render "$usr/share/layerplot/examples/TORUS.VXF" \
    "torus-$program.png") || fail "$program --render of an installed example"
  [ "$(head -c 8 "$work/torus-$program.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "$program --render wrote no PNG"
  cmp -s "$work/torus-$program.png" "$work/torus-layerplot.png" || fail "the two programs draw different pictures"
done

# The desktop entry's command, the unpacked programs first on the PATH, opens
# a window under Xvfb that shows the graph given to it: left of the menu bar
# the very pixels --render drew of it. Then q and y end it with exit code 0.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] || ! kill -0 $xvfb_pid 2>/dev/null && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb could not start: $(cat "$work/xvfb.log")"
exec_line=$(sed -n 's/^Exec=//p' "$usr/share/applications/layerplot.desktop")
graph="$usr/share/layerplot/examples/TORUS.VXF"
(cd "$work" && PATH="$usr/bin:$PATH" DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  exec ${exec_line/\%f/$graph} >"$work/window.out" 2>&1) &
pid=$!
export DISPLAY=":$(cat "$work/display")"
wid=$(timeout 20 xdotool search --sync --name '^layerplot$' | head -1)
[ -n "$wid" ] || fail "the desktop entry opened no window: $(cat "$work/window.out")"
xdotool windowmove "$wid" 0 0 windowsize "$wid" 640 480 windowfocus --sync "$wid"
# The pointer, which the program draws, out of the compared part.
xdotool mousemove --window "$wid" 600 300
convert "$work/torus-layerplot.png" -crop 512x470+0+0 +repage "PNG24:$work/drawn.png"
same=""
for _ in $(seq 100); do
  import -window "$wid" "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -crop 512x470+0+0 +repage "PNG24:$work/shown.png" &&
    differing=$(compare -metric AE "$work/shown.png" "$work/drawn.png" null: 2>&1) &&
    [ "$differing" = 0 ] && { same=yes; break; }
  sleep 0.1
done
[ -n "$same" ] || fail "the window does not show the graph (${differing:-no shot} pixels differ)"
xdotool key q
sleep 0.5
xdotool key y
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
wait $pid && pid="" || fail "the window's program ended with $?: $(cat "$work/window.out")"

# The same tree under any prefix.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . -type f | sed 's|^\.|/usr|' | sort) >"$work/installed"
grep -v '/$' "$work/contents" | sort >"$work/packaged"
diff "$work/packaged" "$work/installed" || fail "cmake --install and the package hold different files"
echo "package check: $(basename "$deb") passed"
