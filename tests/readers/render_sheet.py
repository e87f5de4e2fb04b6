#!/usr/bin/python3
"""Renders a spring's drawing (--drawing sheet) as ezdxf reads it: docs/spring-sheet.png.

    render_sheet.py DRAWING.dxf PICTURE.png

ezdxf's drawing add-on with matplotlib (Debian: python3-ezdxf, python3-matplotlib). The
template's text style names the SHX font "txt", which neither has; for the picture the
style is given Noto Sans CJK JP (Debian: fonts-noto-cjk) in memory, the file unchanged.
"""
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
from ezdxf.addons.drawing.matplotlib import qsave

doc = ezdxf.readfile(sys.argv[1])
for style in doc.styles:
    style.dxf.font = "Noto Sans CJK JP"  # ezdxf takes a font it does not know by its name
qsave(doc.modelspace(), sys.argv[2], bg="#FFFFFF", dpi=110, size_inches=(297 / 25.4 * 1.5, 210 / 25.4 * 1.5))
