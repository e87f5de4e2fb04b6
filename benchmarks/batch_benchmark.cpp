// A batch table of 1,000 springs through quelix-convert, in-process, against the same
// 1,000 drawings written by 1,000 single runs: what reading the table, building the rows
// and checking them for collisions add to the drawings themselves.
#include "cli/convert_command.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 1000;

// A fresh folder with the shipped template, made the working directory while it lives.
class BenchmarkFolder {
public:
    BenchmarkFolder()
        : previous_(fs::current_path())
    {
        std::string pattern = (fs::temp_directory_path() / "quelix-batch-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        path_ = pattern;
        fs::copy_file(QUELIX_SHIPPED_TEMPLATE, path_ / "PreData.txt");
        fs::current_path(path_);
    }
    ~BenchmarkFolder()
    {
        fs::current_path(previous_);
        fs::remove_all(path_);
    }
    BenchmarkFolder(const BenchmarkFolder&) = delete;
    BenchmarkFolder& operator=(const BenchmarkFolder&) = delete;

private:
    fs::path previous_;
    fs::path path_;
};

// Springs of 10 turns (721 vertices each) with diameters from 5 to 14.99.
std::string springTable()
{
    std::string table = "name,diameter,pitch,turns,diameter-increment,pitch-increment,direction\r\n";
    for (int row = 0; row < kRows; ++row) {
        const std::string diameter
            = std::to_string(5 + row / 100) + "." + std::to_string(row % 100 / 10) + std::to_string(row % 10);
        table += "spring_" + std::to_string(row) + "," + diameter + ",2,10,0.1,0.01," + (row % 2 ? "left" : "right")
            + "\r\n";
    }
    return table;
}

int run(std::vector<std::string> args, std::istream& in)
{
    args.insert(args.begin(), "quelix-convert");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    return quelix::runConvertCommand(static_cast<int>(argv.size()), argv.data(), quelix::Console{in, out, err, false});
}

void BatchOfAThousandSprings(benchmark::State& state)
{
    const BenchmarkFolder folder;
    const std::string table = springTable();
    for (auto iteration : state) {
        static_cast<void>(iteration);
        std::istringstream in(table);
        if (run({"--batch", "-"}, in) != quelix::kExitWritten)
            state.SkipWithError("the batch was refused");
    }
    state.counters["rows_per_s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BatchOfAThousandSprings)->Unit(benchmark::kMillisecond)->Iterations(3);

void AThousandSingleRuns(benchmark::State& state)
{
    const BenchmarkFolder folder;
    std::istringstream none;
    for (auto iteration : state) {
        static_cast<void>(iteration);
        for (int row = 0; row < kRows; ++row) {
            const std::string diameter
                = std::to_string(5 + row / 100) + "." + std::to_string(row % 100 / 10) + std::to_string(row % 10);
            std::vector<std::string> args = {"--name", "spring_" + std::to_string(row), "--diameter", diameter,
                "--pitch", "2", "--turns", "10", "--diameter-increment", "0.1", "--pitch-increment", "0.01"};
            if (row % 2)
                args.emplace_back("--left");
            if (run(args, none) != quelix::kExitWritten)
                state.SkipWithError("a run was refused");
        }
    }
    state.counters["rows_per_s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(AThousandSingleRuns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
