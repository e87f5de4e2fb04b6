#!/usr/bin/env python3
"""The wire model's STL read back by FreeCAD's Mesh module, as a CAD program checks a mesh.

    wire_model_freecad.py QUELIX_CONVERT TEMPLATE

For each spring of the table it writes NAME.stl with --drawing stl and checks that FreeCAD
finds a solid (closed, every edge shared by two facets) with no self-intersection, in the
STL's single-precision coordinates. Exits 77 (skipped) when FreeCAD is not installed
(Debian: freecad-python3).
"""
import os
import subprocess
import sys
import tempfile

sys.path.append("/usr/lib/freecad-python3/lib")
try:
    import FreeCAD  # noqa: F401 (Mesh needs it loaded first)
    import Mesh
except ImportError:
    print("FreeCAD is not installed (Debian: freecad-python3); skipped")
    sys.exit(77)

# Touching dead coils (closed ends, ground and not), open ends, a conical spring, a thick
# wire and a left-handed one; the default clearance and none at all. Ground ends of a thin
# wire (d 1), cylindrical and conical both ways, are where a cut passing close to a corner
# left slivers that FreeCAD's check takes for crossing faces.
SPRINGS = {
    "worked_example": ["--ends", "closed-ground", "--wire", "2", "--diameter", "20", "--pitch", "6", "--turns", "8"],
    "no_clearance": ["--ends", "closed", "--wire", "2", "--diameter", "20", "--pitch", "6", "--turns", "8",
                     "--clearance", "0"],
    "open": ["--ends", "open", "--wire", "2", "--diameter", "20", "--pitch", "6", "--turns", "3"],
    "conical": ["--ends", "closed", "--wire", "1", "--diameter", "10", "--pitch", "3", "--turns", "3",
                "--diameter-increment", "2"],
    "ground_thin": ["--ends", "closed-ground", "--wire", "1", "--diameter", "10", "--pitch", "3", "--turns", "3"],
    "conical_ground": ["--ends", "closed-ground", "--wire", "1", "--diameter", "10", "--pitch", "3", "--turns", "3",
                       "--diameter-increment", "1"],
    "conical_ground_down": ["--ends", "closed-ground", "--wire", "1", "--diameter", "8", "--pitch", "2.5", "--turns",
                            "3", "--diameter-increment", "-1", "--left"],
    "conical_open_ground": ["--ends", "open-ground", "--wire", "0.5", "--diameter", "5", "--pitch", "1.5", "--turns",
                            "3", "--diameter-increment", "0.3"],
    "thick": ["--ends", "closed-ground", "--wire", "7.3", "--diameter", "40", "--pitch", "12", "--turns", "3"],
    "left": ["--ends", "open-ground", "--wire", "2", "--diameter", "20", "--pitch", "6", "--turns", "2", "--left"],
}


def main():
    program, template = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, options in SPRINGS.items():
            run = subprocess.run([program, "--template", template, "--name", name, "--drawing", "stl", *options],
                                 cwd=folder, capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f"{name}: exit {run.returncode}: {run.stderr}")
                continue
            mesh = Mesh.Mesh(os.path.join(folder, name + ".stl"))
            if not mesh.isSolid():
                failures.append(f"{name}: not a solid")
            if mesh.hasSelfIntersections():
                failures.append(f"{name}: {len(mesh.getSelfIntersections())} self-intersections")
            print(f"{name}: {mesh.CountFacets} facets, solid {mesh.isSolid()}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
