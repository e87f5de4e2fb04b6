#pragma once

#include "conversion/block_pipeline.h"
#include "conversion/helix_geometry.h"
#include "conversion/line_writer.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quelix {

// What formatting a run of vertex records made.
struct FormattedVertices {
    std::size_t size = 0; // bytes written
    // A number had no decimal text and was written as nothing; its record is the last.
    bool nonFinite = false;
};

// Formats the helix's VERTEX records, each in one pass straight into the caller's memory:
// the fixed lines are copied whole and the numbers formatted in place. Safe to use from
// several threads at once.
class VertexRecordFormatter {
public:
    VertexRecordFormatter(std::string_view layer, const HelixParameters& parameters);

    // The most bytes one record takes.
    std::size_t maxRecordSize() const { return maxRecordSize_; }
    // How many records a block holds: blocks of about the same size whatever the layer.
    std::size_t verticesPerBlock() const { return verticesPerBlock_; }
    std::size_t blockCapacity() const { return verticesPerBlock_ * maxRecordSize_; }

    // Formats the records of vertices `first` to `first + count - 1` (vertex k lies at 5k
    // degrees) into `out`, which has room for `count` records. Stops after a record in
    // which a number was written as nothing, as nothing after it will be kept.
    FormattedVertices format(std::size_t first, std::size_t count, char* out) const;
    // Formats the record of one point into `out`, which has room for a record; returns
    // its end. Sets `nonFinite` when a number was written as nothing.
    char* formatRecord(const Point3& vertex, char* out, bool& nonFinite) const;

private:
    HelixParameters parameters_;
    std::string head_; // the lines of a record up to its first number
    // The same, padded, when it is short enough to be copied as a whole block of bytes
    // (the padding lands where the first number is written next).
    std::array<char, 32> shortHead_{};
    bool headIsShort_ = false;
    std::size_t maxRecordSize_;
    std::size_t verticesPerBlock_;
};

// Writes the VERTEX records of the helix's first `vertexCount` vertices to `out`, in
// order, a block at a time: formatted on the calling thread when `workers` is 0, else on
// that many threads ahead of the writing, into a ring of at most 8 MiB. Stops after a
// record with a number written as nothing (noted in `out`), and as soon as `out` fails.
BlockPipelineReport writeVertexRecords(LineWriter& out, std::string_view layer, const HelixParameters& parameters,
    std::size_t vertexCount, unsigned workers);

// Writes the VERTEX records of `vertexCount` points of another polyline (a spring's centre
// line), `vertex(k)` the k-th, on the calling thread, in the same layout. Stops after a
// record with a number written as nothing (noted in `out`), and as soon as `out` fails.
void writeVertexRecords(
    LineWriter& out, std::string_view layer, std::size_t vertexCount, const std::function<Point3(std::size_t)>& vertex);
// The same formatted in blocks as the helix's are, on `workers` threads ahead of the
// writing (none: on the calling thread); `vertex` is called from those threads at once.
BlockPipelineReport writeVertexRecords(LineWriter& out, std::string_view layer, std::size_t vertexCount,
    const std::function<Point3(std::size_t)>& vertex, unsigned workers);

} // namespace quelix
