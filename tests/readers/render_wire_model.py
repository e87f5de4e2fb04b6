#!/usr/bin/python3
"""Renders a wire model drawing as ezdxf reads it: docs/wire-model.png.

    render_wire_model.py DRAWING.dxf PICTURE.png

The polyface meshes on the layer WIRE, read by ezdxf, shaded by matplotlib's 3D axes
(Debian: python3-ezdxf, python3-matplotlib).
"""
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
from mpl_toolkits.mplot3d.art3d import Poly3DCollection

doc = ezdxf.readfile(sys.argv[1])
triangles = []
for mesh in doc.modelspace().query('POLYLINE[layer=="WIRE"]'):
    vertices, faces = mesh.indexed_faces()
    points = [tuple(v.dxf.location) for v in vertices]
    triangles += [[points[i] for i in face.indices] for face in faces]
triangles = np.array(triangles)
light = np.array([0.4, -0.8, 0.6])
light /= np.linalg.norm(light)
normals = np.cross(triangles[:, 1] - triangles[:, 0], triangles[:, 2] - triangles[:, 0])
normals /= np.linalg.norm(normals, axis=1)[:, None]
shade = 0.35 + 0.65 * np.clip(normals @ light, 0, 1)
figure = plt.figure(figsize=(4, 6), dpi=100)
axes = figure.add_subplot(projection="3d")
axes.add_collection3d(Poly3DCollection(triangles, facecolors=np.outer(shade, [0.75, 0.78, 0.82]), linewidths=0))
low, high = triangles.reshape(-1, 3).min(axis=0), triangles.reshape(-1, 3).max(axis=0)
axes.set_xlim(low[0], high[0])
axes.set_ylim(low[1], high[1])
axes.set_zlim(low[2], high[2])
axes.set_box_aspect(high - low)
axes.view_init(elev=12, azim=-60)
axes.set_axis_off()
figure.tight_layout()
figure.savefig(sys.argv[2], bbox_inches="tight")
