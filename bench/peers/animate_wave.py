# The travelling wave sin(2x - 3t) cos(y/2) / 2 over -3..3 (25 x 13 points)
# as a 21-frame animated GIF of 640 x 480, t from 0 to 2, 30 frames a
# second: matplotlib (Agg) wire frames through its PillowWriter.
# usage: python3 animate_wave.py FILE.gif
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
from matplotlib.animation import FuncAnimation, PillowWriter

out = sys.argv[1]
x, y = np.meshgrid(np.linspace(-3, 3, 25), np.linspace(-3, 3, 13))
figure = plt.figure(figsize=(6.4, 4.8), dpi=100)
axes = figure.add_subplot(projection="3d")
axes.view_init(elev=37, azim=53)


def frame(k):
    t = 2.0 * k / 20
    axes.clear()
    axes.set_zlim(-1, 1)
    axes.plot_wireframe(x, y, np.sin(2 * x - 3 * t) * np.cos(y / 2) / 2, linewidth=0.5)


FuncAnimation(figure, frame, frames=21).save(out, writer=PillowWriter(fps=30))
