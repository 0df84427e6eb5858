# The surface sin(x*y) + x^2 over -2..2, n x n points, drawn by matplotlib
# (Agg) as a 640 x 480 PNG: a wire frame, or solid.
# usage: python3 render_surface.py wire|solid FILE.png [POINTS] (150 when not given)
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

kind, out = sys.argv[1], sys.argv[2]
n = int(sys.argv[3]) if len(sys.argv) > 3 else 150
x, y = np.meshgrid(np.linspace(-2, 2, n), np.linspace(-2, 2, n))
z = np.sin(x * y) + x ** 2
figure = plt.figure(figsize=(6.4, 4.8), dpi=100)
axes = figure.add_subplot(projection="3d")
axes.view_init(elev=37, azim=53)
if kind == "wire":
    axes.plot_wireframe(x, y, z, rstride=1, cstride=1, linewidth=0.5)
else:
    axes.plot_surface(x, y, z, rstride=1, cstride=1, linewidth=0)
figure.savefig(out)
