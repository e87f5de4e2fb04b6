// The largest drawing Quelix accepts (10,000 turns, 720,001 vertices, 77 MB): a whole
// Convert run against the floor of putting the same bytes in a file, on disk and on tmpfs;
// its formatting alone; its peak memory. And the memory that copying a template with an
// enormous line takes. The largest profile (10,000 coils in 1,000 rows) against it.
#include "conversion/convert.h"
#include "conversion/helix_drawing.h"
#include "conversion/template_copy.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quelix;
namespace fs = std::filesystem;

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

// A whole Convert run of the largest drawing into `directory`: template, fields, checks,
// the temporary file, fsync and rename.
ConvertRequest largestRun(const fs::path& directory)
{
    ConvertRequest request;
    request.directory = directory.string();
    request.fileName = "helix";
    request.diameter = "10";
    request.pitch = "2";
    request.turns = "10000";
    request.diameterIncrement = "0.5";
    request.pitchIncrement = "0.01";
    request.templatePath = QUELIX_SHIPPED_TEMPLATE;
    return request;
}

// A directory of this process's own under `parent`, removed with what it holds.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const fs::path& parent)
        : path_(parent / ("quelix-benchmark-" + std::to_string(::getpid())))
    {
        fs::create_directories(path_);
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The peak resident size of a process that makes the whole run, onto tmpfs: a child of
// this one, so that nothing this process holds counts.
void PeakMemoryOfTheLargestRun(benchmark::State& state)
{
    const ScratchDirectory scratch("/dev/shm");
    const ConvertRequest request = largestRun(scratch.path());
    for (auto iteration : state) {
        static_cast<void>(iteration);
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(convert(request).written ? 0 : 1);
        int status = 0;
        rusage usage{};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run failed");
            return;
        }
        state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    }
}
// Registered first, while this process is still small.
BENCHMARK(PeakMemoryOfTheLargestRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: bytes already in memory put in a file the way a run puts its drawing there,
// with write(2) into a new temporary file beside the target, fsync, close, rename over
// the target and fsync of the directory.
bool writeReplacing(const fs::path& target, std::string_view bytes)
{
    const std::string temporary = target.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool written = true;
    while (written && !bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        written = count > 0;
        if (written)
            bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    written = written && ::rename(temporary.c_str(), target.c_str()) == 0;
    const int directory = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        static_cast<void>(::fsync(directory));
        ::close(directory);
    }
    return written;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The whole run against the floor, taken in turn within each iteration (the order
// alternating) so that whatever else the machine does weighs on both alike. The time is
// the run's; the counters give the medians of both and their ratio.
void LargestRunAgainstTheFloor(benchmark::State& state, const char* parent)
{
    const ScratchDirectory scratch(parent);
    const ConvertRequest request = largestRun(scratch.path());
    if (!convert(request).written) {
        state.SkipWithError("the run wrote nothing");
        return;
    }
    std::string bytes;
    {
        std::ifstream in(scratch.path() / "helix.dxf", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fs::path floorTarget = scratch.path() / "floor.dxf";
    if (!writeReplacing(floorTarget, bytes)) {
        state.SkipWithError("cannot write the floor's file");
        return;
    }

    std::vector<double> runs;
    std::vector<double> floors;
    for (auto iteration : state) {
        static_cast<void>(iteration);
        bool written = true;
        double run = 0;
        double floor = 0;
        for (int step = 0; step < 2; ++step) {
            const auto start = std::chrono::steady_clock::now();
            if ((step == 0) == (runs.size() % 2 == 0)) {
                written = convert(request).written && written;
                run = secondsSince(start);
            } else {
                written = writeReplacing(floorTarget, bytes) && written;
                floor = secondsSince(start);
            }
        }
        if (!written)
            state.SkipWithError("a file was not written");
        runs.push_back(run);
        floors.push_back(floor);
        state.SetIterationTime(run);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["run_ms"] = median(runs) * 1e3;
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["run_per_floor"] = median(runs) / median(floors);
}
BENCHMARK_CAPTURE(LargestRunAgainstTheFloor, disk, "/tmp")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(LargestRunAgainstTheFloor, tmpfs, "/dev/shm")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// The largest profile: 10,000 coils in 1,000 rows of 10, the pitch and the diameter going
// from 2 and 10 to 3 and 12 and back, row after row, so that no two rows are alike.
std::string largestProfile()
{
    std::string rows;
    for (int row = 0; row < 1000; ++row)
        rows += row % 2 == 0 ? "10:3:12 " : "10:2:10 ";
    return rows;
}

// A whole run of the largest profile (its vertices computed by rows, formatted on the
// calling thread) against the whole run of the largest helix, taken in turn within each
// iteration; the counters give the medians and their ratio.
void LargestProfileRunAgainstTheHelix(benchmark::State& state, const char* parent)
{
    const ScratchDirectory scratch(parent);
    const ConvertRequest helix = largestRun(scratch.path());
    ConvertRequest profile = helix;
    profile.fileName = "profile";
    profile.turns = "1";
    profile.diameterIncrement = "0";
    profile.pitchIncrement = "0";
    profile.profile = largestProfile();
    std::vector<double> profiles;
    std::vector<double> helices;
    for (auto iteration : state) {
        static_cast<void>(iteration);
        bool written = true;
        double profileTime = 0;
        double helixTime = 0;
        for (int step = 0; step < 2; ++step) {
            const auto start = std::chrono::steady_clock::now();
            if ((step == 0) == (profiles.size() % 2 == 0)) {
                written = convert(profile).written && written;
                profileTime = secondsSince(start);
            } else {
                written = convert(helix).written && written;
                helixTime = secondsSince(start);
            }
        }
        if (!written)
            state.SkipWithError("a file was not written");
        profiles.push_back(profileTime);
        helices.push_back(helixTime);
        state.SetIterationTime(profileTime);
    }
    state.counters["profile_ms"] = median(profiles) * 1e3;
    state.counters["helix_ms"] = median(helices) * 1e3;
    state.counters["profile_per_helix"] = median(profiles) / median(helices);
}
BENCHMARK_CAPTURE(LargestProfileRunAgainstTheHelix, tmpfs, "/dev/shm")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// Computing and formatting the drawing alone, into memory that keeps nothing: on the
// calling thread (0) and on as many threads as the machine has.
void FormatLargestDrawing(benchmark::State& state)
{
    const auto workers = static_cast<unsigned>(state.range(0));
    for (auto iteration : state) {
        static_cast<void>(iteration);
        CountingSink counted;
        LineWriter out(counted);
        writeHelixDrawing(out, kLayerName, kLargest, workers);
        out.flush();
        benchmark::DoNotOptimize(counted.count);
    }
}
BENCHMARK(FormatLargestDrawing)
    ->Arg(0)
    ->Arg(std::max(1U, std::thread::hardware_concurrency()))
    ->ArgName("workers")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void WriteLargestDrawing(benchmark::State& state)
{
    CountingSink counted;
    {
        LineWriter out(counted);
        writeHelixDrawing(out, kLayerName, kLargest);
        out.flush();
    }
    for (auto iteration : state) {
        static_cast<void>(iteration);
        FileSink file(benchmarkFile());
        LineWriter out(file);
        writeHelixDrawing(out, kLayerName, kLargest);
        if (!out.flush())
            state.SkipWithError("cannot write the benchmark file");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(counted.count));
    std::filesystem::remove(benchmarkFile());
}
// The drawing alone into a file, without fsync: to set beside the plain buffered write.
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

} // namespace

BENCHMARK_MAIN();
