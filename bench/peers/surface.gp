# gnuplot's side of the whole-job bench: sin(x*y) + x^2 over -2..2 with 150
# points a row, to a 640 x 480 PNG through the png terminal.
#   gnuplot -e "out='OUT.png'; solid=0" surface.gp   (solid=1: pm3d in depth order)
set terminal png size 640,480
set output out
set samples 150, 150
set isosamples 150, 150
set view 53, 37
unset key
unset colorbox
if (solid) {
    set pm3d depthorder
    splot [-2:2][-2:2] sin(x*y) + x**2 with pm3d
} else {
    splot [-2:2][-2:2] sin(x*y) + x**2 with lines
}
