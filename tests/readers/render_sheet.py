#!/usr/bin/python3
"""Renders a spring's drawing (--drawing sheet) as ezdxf reads it: docs/spring-sheet.png.

    render_sheet.py DRAWING.dxf PICTURE.png

ezdxf's drawing add-on with matplotlib (Debian: python3-ezdxf, python3-matplotlib). The
template's text style names the SHX font "txt", which neither has, and ezdxf's stand-in
for it has no Japanese: for the picture the style names Noto Sans CJK JP (Debian:
fonts-noto-cjk) in memory, the file unchanged; and the DXF escapes \\U+XXXX (² of N/mm²,
which code page 932 lacks) are decoded as CAD programs and ezdxf's recover mode decode
them. Black on white, as printed.
"""
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
from ezdxf.addons.drawing.matplotlib import qsave

doc = ezdxf.readfile(sys.argv[1])
for text in doc.modelspace().query("TEXT"):
    text.dxf.text = ezdxf.decode_dxf_unicode(text.dxf.text)
for style in doc.styles:
    style.dxf.font = "Noto Sans CJK JP"  # ezdxf takes a font it does not know by its name
qsave(doc.modelspace(), sys.argv[2], bg="#FFFFFF", dpi=110, size_inches=(297 / 25.4 * 1.5, 210 / 25.4 * 1.5))
