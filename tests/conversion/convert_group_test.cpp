// Runs committed together, as a batch makes them: each drawing is what its own run writes,
// no target changes before the group is committed, and a row that fails, while it is
// written or when it takes its target's place, keeps its older drawing while the others
// go on. Temporaries are removed in every case.
#include "conversion/convert_group.h"

#include "tests/support/conversion_run.h"
#include "tests/support/mounts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOlderDrawing = "  0\r\nSECTION\r\n(an older drawing)\r\n";

class Group : public test::ConversionRun {
protected:
    // The drawing a single run writes for `request`, taken from a folder of its own.
    std::string singleRunDrawing(ConvertRequest request)
    {
        const fs::path single = dir() / "single";
        fs::create_directories(single);
        request.directory = single.string();
        EXPECT_TRUE(run(request));
        std::string drawing = test::readFile(single / (request.fileName + ".dxf"));
        fs::remove_all(single);
        return drawing;
    }

    ConvertRequest spring(const fs::path& folder, const std::string& name, const std::string& diameter) const
    {
        ConvertRequest request = helixD10P2();
        request.directory = folder.string();
        request.fileName = name;
        request.diameter = diameter;
        return request;
    }

    // Runs each request in one group and returns, by request, the messages it was told.
    std::vector<std::vector<std::string>> runGroup(
        ConvertGroup& group, const std::vector<ConvertRequest>& requests, std::vector<bool>& written)
    {
        std::vector<std::vector<std::string>> told(requests.size());
        written.assign(requests.size(), false);
        for (std::size_t index = 0; index < requests.size(); ++index) {
            group.run(
                requests[index], [&told, index](const Message& message) { told[index].push_back(message.text); },
                [&written, index](const ConvertResult& ended) { written[index] = ended.written; });
        }
        return told;
    }
};

TEST_F(Group, NoTargetChangesBeforeTheGroupIsCommittedAndEachGetsItsOwnDrawing)
{
    std::vector<ConvertRequest> requests;
    for (int row = 0; row < 5; ++row) {
        requests.push_back(spring(dir(), "spring_" + std::to_string(row), std::to_string(5 + row)));
        test::writeFile(dir() / ("spring_" + std::to_string(row) + ".dxf"), kOlderDrawing);
    }
    ConvertGroup group(100);
    std::vector<bool> written;
    const auto told = runGroup(group, requests, written);

    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(test::readFile(dir() / ("spring_" + std::to_string(row) + ".dxf")), kOlderDrawing);
        EXPECT_TRUE(told[static_cast<std::size_t>(row)].empty()) << "completion told before the commit";
    }
    EXPECT_EQ(namesIn(dir()).size(), 1 + 5 + 5) << "one temporary a waiting drawing";

    group.commit();
    for (std::size_t row = 0; row < requests.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(written[row]);
        EXPECT_EQ(told[row], std::vector<std::string>{"変換しました"});
        EXPECT_EQ(test::readFile(dir() / (requests[row].fileName + ".dxf")), singleRunDrawing(requests[row]));
    }
    EXPECT_EQ(namesIn(dir()).size(), 1 + 5) << "a temporary was left";
}

TEST_F(Group, AFullGroupIsCommittedBeforeTheNextRun)
{
    ConvertGroup group(2);
    std::vector<bool> written;
    const auto told
        = runGroup(group, {spring(dir(), "a", "5"), spring(dir(), "b", "6"), spring(dir(), "c", "7")}, written);
    EXPECT_EQ(written, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(fs::exists(dir() / "a.dxf"));
    EXPECT_FALSE(fs::exists(dir() / "c.dxf"));
    group.commit();
    EXPECT_EQ(written, (std::vector<bool>{true, true, true}));
}

TEST_F(Group, ARowThatFailsKeepsItsOlderDrawingAndTheOthersGoOn)
{
    // One row fails while it is written (its disk is full), one when it takes its
    // target's place (the target is a mount point), one is refused before it starts.
    const fs::path disk = dir() / "small-disk";
    const test::ScopedTmpfs mount(disk, 0, "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const fs::path busy = dir() / "busy";
    fs::create_directory(busy);
    test::writeFile(dir() / "other.dxf", "another file");
    for (const fs::path& folder : {dir(), disk, busy})
        test::writeFile(folder / "helix.dxf", kOlderDrawing);
    const test::ScopedBindMount bind(dir() / "other.dxf", busy / "helix.dxf");
    if (!bind.mounted())
        GTEST_SKIP() << "mounting a file over another needs root";

    ConvertRequest tooLarge = spring(disk, "helix", "10");
    tooLarge.turns = "100"; // about 800 KB, far more than the disk holds
    ConvertRequest refused = spring(dir(), "refused", "0");
    const std::vector<ConvertRequest> requests = {spring(dir(), "first", "5"), tooLarge, spring(dir(), "middle", "6"),
        spring(busy, "helix", "7"), refused, spring(dir(), "helix", "8")};
    ConvertGroup group(100);
    std::vector<bool> written;
    const auto told = runGroup(group, requests, written);
    group.commit();

    EXPECT_EQ(written, (std::vector<bool>{true, false, true, false, false, true}));
    EXPECT_EQ(told[1],
        std::vector<std::string>{
            "ディスクの空き容量が足りないため、ファイル「" + (disk / "helix.dxf").string() + "」に書き込めません。"});
    EXPECT_EQ(told[3],
        std::vector<std::string>{
            "ファイルが使用中のため、ファイル「" + (busy / "helix.dxf").string() + "」に書き込めません。"});
    EXPECT_EQ(told[4], std::vector<std::string>{"直径を入力してください。"});
    for (const std::size_t row : {std::size_t{0}, std::size_t{2}, std::size_t{5}}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(told[row], std::vector<std::string>{"変換しました"});
        EXPECT_EQ(test::readFile(dir() / (requests[row].fileName + ".dxf")), singleRunDrawing(requests[row]));
    }
    EXPECT_EQ(test::readFile(disk / "helix.dxf"), kOlderDrawing);
    EXPECT_EQ(test::readFile(busy / "helix.dxf"), "another file"); // the file mounted there, untouched
    EXPECT_EQ(namesIn(disk), std::set<std::string>{"helix.dxf"});
    EXPECT_EQ(namesIn(busy), std::set<std::string>{"helix.dxf"});
    EXPECT_EQ(namesIn(dir()),
        (std::set<std::string>{
            "PreData.txt", "other.dxf", "small-disk", "busy", "first.dxf", "middle.dxf", "helix.dxf"}));
}

TEST_F(Group, FilesNotCommittedAreRemovedWithTheGroup)
{
    test::writeFile(dir() / "a.dxf", kOlderDrawing);
    {
        ConvertGroup group(100);
        std::vector<bool> written;
        runGroup(group, {spring(dir(), "a", "5"), spring(dir(), "b", "6")}, written);
    }
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "a.dxf"}));
    EXPECT_EQ(test::readFile(dir() / "a.dxf"), kOlderDrawing);
}

} // namespace
} // namespace quelix
