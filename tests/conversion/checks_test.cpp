// The checks of a run, on every platform: each refusal in its place in the fixed order,
// and a refused run writes nothing.
#include "conversion/convert.h"

#include "tests/support/conversion_run.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

class Checks : public test::ConversionRun { };

struct CheckCase {
    std::string name;
    void (*edit)(ConvertRequest&);
    bool withTemplate;
    Messages messages;
};

TEST_F(Checks, RunInTheirFixedOrderAndARefusedRunWritesNothing)
{
    const CheckCase cases[] = {
        {"no name, no diameter", [](ConvertRequest& r) { r.fileName.clear(), r.diameter.clear(); }, true,
            {"ファイル名を入力してください。", "直径を入力してください。"}},
        {"no name", [](ConvertRequest& r) { r.fileName.clear(); }, true, {"ファイル名を入力してください。"}},
        {"no name, no template", [](ConvertRequest& r) { r.fileName.clear(); }, false,
            {"ファイル名を入力してください。", "PreData.txtファイルが存在しません"}},
        {"no template", [](ConvertRequest&) {}, false, {"PreData.txtファイルが存在しません"}},
        {"no diameter, no pitch", [](ConvertRequest& r) { r.diameter.clear(), r.pitch.clear(); }, true,
            {"直径を入力してください。"}},
        {"diameter not a number", [](ConvertRequest& r) { r.diameter = "abc"; }, true, {"直径を入力してください。"}},
        {"diameter zero", [](ConvertRequest& r) { r.diameter = "-0.0"; }, true, {"直径を入力してください。"}},
        {"no pitch", [](ConvertRequest& r) { r.pitch = " "; }, true, {"ピッチを入力してください。"}},
        {"diameter too large", [](ConvertRequest& r) { r.diameter = "1e999"; }, true, {"直径の値が大きすぎます。"}},
        {"pitch before turns", [](ConvertRequest& r) { r.pitch = "-1e999", r.turns = "1e999"; }, true,
            {"ピッチの値が大きすぎます。"}},
        {"turns too large", [](ConvertRequest& r) { r.turns = "1e400"; }, true, {"巻数の値が大きすぎます。"}},
        {"diameter increment too large", [](ConvertRequest& r) { r.diameterIncrement = "-1e999"; }, true,
            {"径増分の値が大きすぎます。"}},
        {"pitch increment too large", [](ConvertRequest& r) { r.pitchIncrement = "2e308"; }, true,
            {"ピッチ増分の値が大きすぎます。"}},
        {"empty pitch before a huge diameter", [](ConvertRequest& r) { r.diameter = "1e999", r.pitch.clear(); }, true,
            {"ピッチを入力してください。"}},
        {"too many turns", [](ConvertRequest& r) { r.turns = "10001"; }, true,
            {"巻数が多すぎます。10000巻以下にしてください。"}},
        {"too many turns, though the last angle rounds to 10000 turns'",
            [](ConvertRequest& r) { r.turns = "10000.0013"; }, true, {"巻数が多すぎます。10000巻以下にしてください。"}},
        {"too many turns, no name", [](ConvertRequest& r) { r.turns = "1e300", r.fileName.clear(); }, true,
            {"ファイル名を入力してください。", "巻数が多すぎます。10000巻以下にしてください。"}},
        {"text positions beyond a double", [](ConvertRequest& r) { r.diameter = "1.7e308"; }, true,
            {"図形の座標が大きすぎて書けません。直径、ピッチ、増分の値を小さくしてください。"}},
        {"axis beyond a double", [](ConvertRequest& r) { r.pitch = "1e308", r.turns = "2"; }, true,
            {"図形の座標が大きすぎて書けません。直径、ピッチ、増分の値を小さくしてください。"}},
        {"vertex beyond a double", [](ConvertRequest& r) { r.pitchIncrement = "1e306", r.turns = "1000"; }, true,
            {"図形の座標が大きすぎて書けません。直径、ピッチ、増分の値を小さくしてください。"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withTemplate)
            fs::remove(dir() / "PreData.txt");
        ConvertRequest request = helixD10P2();
        c.edit(request);
        EXPECT_FALSE(run(request));
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(result.outputPath, request.fileName.empty() ? "" : (dir() / "helix.dxf").string());
        EXPECT_FALSE(fs::exists(dir() / "helix.dxf"));
        EXPECT_LE(namesIn(dir()).size(), 1u) << "a file was left behind";
        test::writeFile(dir() / "PreData.txt", test::shippedTemplate());
    }
}

} // namespace
} // namespace quelix
