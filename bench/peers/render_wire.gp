# The wire frame of sin(x*y) + x^2 over -2..2, n x n points, as a 640 x 480 PNG.
# usage: gnuplot -e "out='FILE.png'; n=POINTS" render_wire.gp (n 150 when not given)
set terminal png size 640,480
set output out
if (!exists("n")) n = 150
set samples n, n
set isosamples n, n
set xrange [-2:2]
set yrange [-2:2]
set view 53, 37
splot sin(x*y) + x**2 with lines notitle
