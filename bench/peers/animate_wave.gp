# The travelling wave sin(2x - 3t) cos(y/2) / 2 over -3..3 (25 x 13 points)
# as a 21-frame animated GIF of 640 x 480, t from 0 to 2, 30 frames a second.
# usage: gnuplot -e "out='FILE.gif'" animate_wave.gp
set terminal gif animate delay 3 loop 0 size 640,480
set output out
set samples 25, 13
set isosamples 25, 13
set xrange [-3:3]
set yrange [-3:3]
set zrange [-1:1]
set view 53, 37
do for [k = 0:20] {
    t = 2.0 * k / 20
    splot sin(2*x - 3*t) * cos(y/2) / 2 with lines notitle
}
