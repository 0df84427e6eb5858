# The solid surface of render_solid.gp as a vector picture: gnuplot's
# pdfcairo terminal (OUT.pdf) or its svg terminal (OUT.svg), 640 x 480 points.
# usage: gnuplot -e "out='FILE.pdf'" print_solid.gp
if (out[strlen(out)-3:] eq ".svg") { set terminal svg size 640,480 } else { set terminal pdfcairo size 6.4in,4.8in }
set output out
set samples 150, 150
set isosamples 150, 150
set xrange [-2:2]
set yrange [-2:2]
set view 53, 37
set pm3d depthorder
unset colorbox
splot sin(x*y) + x**2 with pm3d notitle
