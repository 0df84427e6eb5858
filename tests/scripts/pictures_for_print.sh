#!/usr/bin/env bash
# Pictures for print through the real programs with no display: both
# programs give the same large PNG of every example, the same SVG (or, where
# the two Reals order items of nearly equal depth apart, the same elements
# rendering to the same pixels), and PDFs that pdftoppm renders to the same
# pixels; the PDF's texts are text.
set -u
lp48=$1
lp87=$2
src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "$*"; ls -la "$work"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY LAYERPLOT_SCRIPT
export LAYERPLOT_BACKEND=sdl

for graph in "$src"/examples/*.VXF; do
    name=$(basename "$graph" .VXF)
    for lp in "$lp48" "$lp87"; do
        flavour=$(basename "$lp")
        "$lp" --render "$graph" "$name.$flavour.svg" 2>err.txt || fail "$flavour --render $name.svg: $(cat err.txt)"
        "$lp" --render "$graph" "$name.$flavour.png" --size 1280x960 2>err.txt || fail "$flavour $name.png: $(cat err.txt)"
        "$lp" --render "$graph" "$name.$flavour.pdf" --paper 2>err.txt || fail "$flavour $name.pdf: $(cat err.txt)"
        pdftoppm -png -r 72 -singlefile "$name.$flavour.pdf" "$name.$flavour.page" || fail "$name.$flavour.pdf does not render"
    done
    a=$(basename "$lp48")
    b=$(basename "$lp87")
    if ! cmp -s "$name.$a.svg" "$name.$b.svg"; then
        cmp -s <(sort "$name.$a.svg") <(sort "$name.$b.svg") || fail "$name: the two programs write different SVG elements"
        convert "$name.$a.svg" "$name.$a.svg.png" && convert "$name.$b.svg" "$name.$b.svg.png" || fail "$name: no SVG rendering"
        compare -metric AE "$name.$a.svg.png" "$name.$b.svg.png" null: 2>ae.txt || fail "$name: the SVGs render differently"
    fi
    cmp -s "$name.$a.png" "$name.$b.png" || fail "$name: the two programs write different 1280 x 960 PNGs"
    compare -metric AE "$name.$a.page.png" "$name.$b.page.png" null: 2>ae.txt || fail "$name: the PDFs render differently ($(cat ae.txt) pixels)"
done
pdftotext "SADDLE.$(basename "$lp48").pdf" saddle.txt && grep -q "saddle" saddle.txt || fail "the PDF's texts are no text"
"$lp48" --help | grep -q -- "--size WxH" || fail "--help does not tell --size"
echo "pictures for print: all passed"
