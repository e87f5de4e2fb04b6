#pragma once

#include "conversion/line_writer.h"
#include "conversion/wire_mesh.h"

namespace quelix {

// Writes the wire as a binary STL file in mm: the 80-byte header, the triangle count and
// each triangle with its unit normal and its corners in single precision, little-endian,
// one piece of the mesh at a time. A coordinate that has no single-precision value is
// noted in `out` as a number written as nothing, and writing stops there. The pieces are
// made on worker threads ahead of the writing, one a processor.
void writeStl(LineWriter& out, const WireMesh& mesh);
// The same bytes with the pieces made on `workers` threads, or on the calling thread when
// `workers` is 0.
void writeStl(LineWriter& out, const WireMesh& mesh, unsigned workers);

} // namespace quelix
