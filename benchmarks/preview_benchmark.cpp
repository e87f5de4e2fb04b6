// The preview of the largest coil (10,000 turns, 720,001 vertices): the time the worker
// takes to compute its three views, and how many segments are left to paint.
#include "conversion/preview_picture.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quelix;

void PreviewOfTheLargestCoil(benchmark::State& state)
{
    PreviewRequest request;
    request.fields.diameter = "10";
    request.fields.pitch = "2";
    request.fields.turns = "10000";
    request.fields.diameterIncrement = "0.5";
    request.fields.pitchIncrement = "0.01";
    const double side = static_cast<double>(state.range(0));
    request.rects = {PixelRect{0, 0, side, side}, PixelRect{0, 0, side, side}, PixelRect{0, 0, side, side}};
    std::size_t segments = 0;
    for (auto iteration : state) {
        static_cast<void>(iteration);
        const PreviewPicture picture = drawPreview(request);
        segments = 0;
        for (const ViewPicture& view : picture.views)
            segments += view.helix.size();
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments_painted"] = static_cast<double>(segments);
    state.counters["vertices"] = 720001;
}
BENCHMARK(PreviewOfTheLargestCoil)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

void PreviewOfATypicalSpring(benchmark::State& state)
{
    PreviewRequest request;
    request.fields.diameter = "10";
    request.fields.pitch = "2";
    request.fields.turns = "12";
    request.rects = {PixelRect{0, 0, 300, 300}, PixelRect{0, 0, 300, 300}, PixelRect{0, 0, 300, 300}};
    for (auto iteration : state) {
        static_cast<void>(iteration);
        benchmark::DoNotOptimize(drawPreview(request));
    }
}
BENCHMARK(PreviewOfATypicalSpring)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
