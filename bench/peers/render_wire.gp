# The wire frame of sin(x*y) + x^2 over -2..2, 150 x 150 points, as a 640 x 480 PNG.
# usage: gnuplot -e "out='FILE.png'" render_wire.gp
set terminal png size 640,480
set output out
set samples 150, 150
set isosamples 150, 150
set xrange [-2:2]
set yrange [-2:2]
set view 53, 37
splot sin(x*y) + x**2 with lines notitle
