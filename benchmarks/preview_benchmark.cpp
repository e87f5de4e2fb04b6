// The preview of the largest coil (10,000 turns, 720,001 vertices): the time the worker
// takes to compute its three views, and how many segments are left to paint; beside it,
// the exact projection it stands for, every vertex computed and projected into the three
// views and nothing else.
#include "conversion/preview_picture.h"
#include "conversion/preview_projection.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quelix;

// Draws `request` in three square views of the benchmark's side, as often as the state
// asks, and counts the segments left to paint (the helix's and the wire outline's).
void measurePreview(benchmark::State& state, PreviewRequest request)
{
    const double side = static_cast<double>(state.range(0));
    request.rects = {PixelRect{0, 0, side, side}, PixelRect{0, 0, side, side}, PixelRect{0, 0, side, side}};
    std::size_t segments = 0;
    for (auto iteration : state) {
        static_cast<void>(iteration);
        const PreviewPicture picture = drawPreview(request);
        if (!picture.refusal.empty())
            state.SkipWithError("refused");
        segments = 0;
        for (const ViewPicture& view : picture.views)
            segments += view.helix.size() + view.wireOutline.size();
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments_painted"] = static_cast<double>(segments);
}

void PreviewOfTheLargestCoil(benchmark::State& state)
{
    PreviewRequest request;
    request.fields.diameter = "10";
    request.fields.pitch = "2";
    request.fields.turns = "10000";
    request.fields.diameterIncrement = "0.5";
    request.fields.pitchIncrement = "0.01";
    measurePreview(state, request);
    state.counters["vertices"] = 720001;
}
BENCHMARK(PreviewOfTheLargestCoil)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

void ExactProjectionOfTheLargestCoil(benchmark::State& state)
{
    const HelixParameters largest{10, 2, 10000, 0.5, 0.01, WindingDirection::Right};
    const ViewAngles angles;
    for (auto iteration : state) {
        static_cast<void>(iteration);
        double sum = 0;
        for (std::int32_t angle = 0; angle <= kMaxDrawnAngle; angle += kVertexStepDegrees) {
            const Point3 vertex = helixVertex(largest, angle);
            for (const PreviewView view : {PreviewView::Top, PreviewView::Front, PreviewView::Turned}) {
                const Point2 point = projectPoint(vertex, view, angles);
                sum += point.x + point.y;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(ExactProjectionOfTheLargestCoil)->Unit(benchmark::kMillisecond);

// The largest spring: 9,990 active coils and a dead coil at each closed ground end, 9,992
// turns, 719,425 vertices, drawn as the largest helix is (the steady stretches sampled,
// the dead coils and transitions vertex by vertex), its wire outline included.
void PreviewOfTheLargestSpring(benchmark::State& state)
{
    PreviewRequest request;
    request.fields.diameter = "10";
    request.fields.pitch = "3";
    request.fields.turns = "9990";
    request.fields.spring.endType = "closed-ground";
    request.fields.spring.wire = "1";
    measurePreview(state, request);
}
BENCHMARK(PreviewOfTheLargestSpring)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The largest profile, 10,000 coils in 1,000 rows whose pitch and diameter change in each:
// each row a helix of a pitch and a diameter increment to sample; as a plain helix and as
// an open-ended spring of wire 0.5, its wire outline included.
void PreviewOfTheLargestProfile(benchmark::State& state)
{
    PreviewRequest request;
    request.fields.diameter = "10";
    request.fields.pitch = "2";
    for (int row = 0; row < 1000; ++row)
        request.fields.profile += row % 2 == 0 ? "10:3:12 " : "10:2:10 ";
    if (state.range(1) == 1) {
        request.fields.spring.endType = "open";
        request.fields.spring.wire = "0.5";
    }
    measurePreview(state, request);
}
BENCHMARK(PreviewOfTheLargestProfile)
    ->ArgsProduct({{300, 600}, {0, 1}})
    ->ArgNames({"side", "spring"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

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
