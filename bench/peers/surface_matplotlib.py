# matplotlib's side of the whole-job bench: sin(x*y) + x^2 over -2..2 with
# 150 points a row, to a 640 x 480 PNG through the Agg backend.
#   /usr/bin/python3 surface_matplotlib.py wire|solid OUT.png
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

mode, out = sys.argv[1], sys.argv[2]
x = np.linspace(-2, 2, 150)
X, Y = np.meshgrid(x, x)
Z = np.sin(X * Y) + X**2
fig = plt.figure(figsize=(6.4, 4.8), dpi=100)
ax = fig.add_subplot(projection="3d")
if mode == "solid":
    ax.plot_surface(X, Y, Z, rstride=1, cstride=1, edgecolor="white", linewidth=0.2)
else:
    ax.plot_wireframe(X, Y, Z, rstride=1, cstride=1, linewidth=0.5)
ax.view_init(elev=37, azim=-53)
fig.savefig(out)
