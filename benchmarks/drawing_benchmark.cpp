// Writing the largest drawing Quelix accepts (10,000 turns, 720,001 vertices) against a
// plain buffered write of the same bytes, both into a file in the temporary directory;
// and the memory that copying a template with an enormous line takes.
#include "conversion/helix_drawing.h"
#include "conversion/template_copy.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace quelix;

const HelixParameters kLargest{10, 2, 10000, 0.5, 0.01, WindingDirection::Right};

std::string benchmarkFile()
{
    return (std::filesystem::temp_directory_path() / "quelix-benchmark.dxf").string();
}

class FileSink final : public ByteSink {
public:
    explicit FileSink(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644))
    {
    }
    ~FileSink() override { ::close(fd_); }
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    bool write(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

private:
    int fd_;
};

std::string largestDrawing()
{
    StringSink drawing;
    LineWriter out(drawing);
    writeHelixDrawing(out, kLayerName, kLargest);
    out.flush();
    return drawing.text;
}

long peakResidentKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts bytes only, to size the output.
class CountingSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        count += bytes.size();
        return true;
    }
    std::size_t count = 0;
};

void WriteLargestDrawing(benchmark::State& state)
{
    CountingSink counted;
    {
        LineWriter out(counted);
        writeHelixDrawing(out, kLayerName, kLargest);
        out.flush();
    }
    const long residentBefore = peakResidentKiB();
    for (auto iteration : state) {
        static_cast<void>(iteration);
        FileSink file(benchmarkFile());
        LineWriter out(file);
        writeHelixDrawing(out, kLayerName, kLargest);
        if (!out.flush())
            state.SkipWithError("cannot write the benchmark file");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(counted.count));
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(peakResidentKiB() - residentBefore);
}
// Registered first, so that the peak resident size it reports is its own.
BENCHMARK(WriteLargestDrawing)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A template whose first line is 1 GiB long, without a line end: the copy streams it
// through fixed buffers, so the resident size does not grow with it.
void CopyTemplateWithAOneGibibyteLine(benchmark::State& state)
{
    constexpr off_t kLineLength = off_t{1} << 30;
    const std::string path = (std::filesystem::temp_directory_path() / "quelix-benchmark-template.txt").string();
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::ftruncate(fd, kLineLength) != 0) // sparse: a line of NUL bytes, no disk used
            state.SkipWithError("cannot create the template");
        ::close(fd);
    }
    const long residentBefore = peakResidentKiB();
    for (auto iteration : state) {
        static_cast<void>(iteration);
        CountingSink copied;
        LineWriter out(copied);
        TemplateOpenError openError = TemplateOpenError::None;
        const auto reader = openTemplateReader(path, openError);
        if (!reader || copyTemplate(*reader, out) == TemplateCopyResult::ReadFailed || !out.flush()
            || copied.count != kLineLength + 2)
            state.SkipWithError("the copy went wrong");
    }
    state.SetBytesProcessed(state.iterations() * kLineLength);
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(peakResidentKiB() - residentBefore);
    std::filesystem::remove(path);
}
BENCHMARK(CopyTemplateWithAOneGibibyteLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same lines, computed beforehand, written one by one through stdio's buffer.
void PlainBufferedWriteOfTheSameBytes(benchmark::State& state)
{
    const std::string drawing = largestDrawing();
    std::vector<std::string_view> lines;
    const std::string_view text = drawing;
    for (std::size_t start = 0, end = text.find("\r\n"); end != std::string_view::npos;
         start = end + 2, end = text.find("\r\n", start))
        lines.push_back(text.substr(start, end - start));

    for (auto iteration : state) {
        static_cast<void>(iteration);
        std::FILE* file = std::fopen(benchmarkFile().c_str(), "wb");
        bool written = file != nullptr;
        for (const std::string_view line : lines) {
            written = written && std::fwrite(line.data(), 1, line.size(), file) == line.size()
                && std::fwrite("\r\n", 1, 2, file) == 2;
        }
        if (file == nullptr || std::fclose(file) != 0 || !written)
            state.SkipWithError("cannot write the benchmark file");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    std::filesystem::remove(benchmarkFile());
}
BENCHMARK(PlainBufferedWriteOfTheSameBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the whole drawing, computed beforehand, in one write.
void OneWriteOfTheSameBytes(benchmark::State& state)
{
    const std::string drawing = largestDrawing();
    for (auto iteration : state) {
        static_cast<void>(iteration);
        FileSink file(benchmarkFile());
        if (!file.write(drawing))
            state.SkipWithError("cannot write the benchmark file");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(drawing.size()));
    std::filesystem::remove(benchmarkFile());
}
BENCHMARK(OneWriteOfTheSameBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
