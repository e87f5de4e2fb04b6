#include "conversion/vertex_records.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <tuple>

namespace quelix {
namespace {

// About the size of one write to the file: large enough that the calls cost little
// beside the copying, small enough that a ring of blocks stays a few MiB.
constexpr std::size_t kBlockBytes = std::size_t{256} * 1024;
// The most the buffers of the blocks in flight take together.
constexpr std::size_t kRingBytes = std::size_t{8} * 1024 * 1024;

template <std::size_t N> char* copyLiteral(char* out, const char (&text)[N])
{
    std::memcpy(out, text, N - 1);
    return out + (N - 1);
}

// A number, or nothing when it has no decimal text.
char* putNumber(char* out, double value, bool& nonFinite)
{
    char* const end = formatNumber(out, value);
    if (end != nullptr)
        return end;
    nonFinite = true;
    return out;
}

constexpr char kHead[] = "  0\r\nVERTEX\r\n  8\r\n";
constexpr char kX[] = "\r\n 10\r\n";
constexpr char kY[] = "\r\n 20\r\n";
constexpr char kZ[] = "\r\n 30\r\n";
constexpr char kTail[] = "\r\n 70\r\n   32\r\n";

} // namespace

VertexRecordFormatter::VertexRecordFormatter(std::string_view layer, const HelixParameters& parameters)
    : parameters_(parameters)
    , head_(std::string(kHead).append(layer).append(kX))
    , maxRecordSize_(head_.size() + 3 * kLongestNumber + (sizeof kY - 1) + (sizeof kZ - 1) + (sizeof kTail - 1))
    , verticesPerBlock_(std::max<std::size_t>(1, kBlockBytes / maxRecordSize_))
{
    // The whole copy stays within a record's room, which holds three numbers besides.
    static_assert(std::tuple_size_v<decltype(shortHead_)> <= 3 * kLongestNumber);
    headIsShort_ = head_.size() <= shortHead_.size();
    if (headIsShort_)
        head_.copy(shortHead_.data(), head_.size());
}

FormattedVertices VertexRecordFormatter::format(std::size_t first, std::size_t count, char* out) const
{
    char* const start = out;
    bool nonFinite = false;
    for (std::size_t vertex = first; vertex < first + count && !nonFinite; ++vertex)
        out = formatRecord(
            helixVertex(parameters_, static_cast<std::int32_t>(vertex) * kVertexStepDegrees), out, nonFinite);
    return {static_cast<std::size_t>(out - start), nonFinite};
}

char* VertexRecordFormatter::formatRecord(const Point3& v, char* out, bool& nonFinite) const
{
    if (headIsShort_)
        std::memcpy(out, shortHead_.data(), shortHead_.size());
    else
        std::memcpy(out, head_.data(), head_.size());
    out += head_.size();
    out = putNumber(out, v.x, nonFinite);
    out = copyLiteral(out, kY);
    out = putNumber(out, v.y, nonFinite);
    out = copyLiteral(out, kZ);
    out = putNumber(out, v.z, nonFinite);
    return copyLiteral(out, kTail);
}

namespace {

BlockPipelineShape pipelineShape(const VertexRecordFormatter& formatter, std::size_t vertexCount, unsigned workers)
{
    const std::size_t perBlock = formatter.verticesPerBlock();
    BlockPipelineShape shape;
    shape.blockCount = (vertexCount + perBlock - 1) / perBlock;
    shape.blockCapacity = formatter.blockCapacity();
    // Two buffers a worker, so that none waits while the one before it is written out;
    // no more workers than the ring keeps busy.
    shape.ringSize = std::clamp<std::size_t>(
        std::size_t{2} * workers, 1, std::max<std::size_t>(1, kRingBytes / shape.blockCapacity));
    shape.workers = static_cast<unsigned>(std::min<std::size_t>(workers, shape.ringSize));
    return shape;
}

// Writes the formatted blocks in order; a block is last only when a number in it was
// written as nothing.
auto blockWriterTo(LineWriter& out)
{
    return [&out](std::string_view bytes, bool last) {
        out.write(bytes);
        if (last)
            out.noteNonFiniteWritten();
        return out.ok();
    };
}

} // namespace

BlockPipelineReport writeVertexRecords(LineWriter& out, std::string_view layer, const HelixParameters& parameters,
    std::size_t vertexCount, unsigned workers)
{
    const VertexRecordFormatter formatter(layer, parameters);
    const std::size_t perBlock = formatter.verticesPerBlock();
    const BlockPipelineShape shape = pipelineShape(formatter, vertexCount, workers);

    const auto format = [&](std::size_t block, std::span<char> buffer) {
        const std::size_t first = block * perBlock;
        const FormattedVertices formatted
            = formatter.format(first, std::min(perBlock, vertexCount - first), buffer.data());
        return FormattedBlock{formatted.size, formatted.nonFinite};
    };
    return runBlockPipeline(shape, format, blockWriterTo(out));
}

void writeVertexRecords(
    LineWriter& out, std::string_view layer, std::size_t vertexCount, const std::function<Point3(std::size_t)>& vertex)
{
    const VertexRecordFormatter formatter(layer, {});
    std::string record(formatter.maxRecordSize(), '\0');
    bool nonFinite = false;
    for (std::size_t index = 0; index < vertexCount && !nonFinite && out.ok(); ++index) {
        const char* const end = formatter.formatRecord(vertex(index), record.data(), nonFinite);
        out.write(std::string_view(record.data(), static_cast<std::size_t>(end - record.data())));
    }
    if (nonFinite)
        out.noteNonFiniteWritten();
}

BlockPipelineReport writeVertexRecords(LineWriter& out, std::string_view layer, std::size_t vertexCount,
    const std::function<Point3(std::size_t)>& vertex, unsigned workers)
{
    const VertexRecordFormatter formatter(layer, {});
    const std::size_t perBlock = formatter.verticesPerBlock();
    const BlockPipelineShape shape = pipelineShape(formatter, vertexCount, workers);
    const auto format = [&](std::size_t block, std::span<char> buffer) {
        const std::size_t first = block * perBlock;
        const std::size_t end = std::min(first + perBlock, vertexCount);
        char* at = buffer.data();
        bool nonFinite = false;
        for (std::size_t index = first; index < end && !nonFinite; ++index)
            at = formatter.formatRecord(vertex(index), at, nonFinite);
        return FormattedBlock{static_cast<std::size_t>(at - buffer.data()), nonFinite};
    };
    return runBlockPipeline(shape, format, blockWriterTo(out));
}

} // namespace quelix
