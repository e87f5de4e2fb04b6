// Every way writing a drawing can fail, made on purpose with files and sinks that fail,
// so that each runs for any user: the run is refused with the reason, and no file is
// changed. failure_test.cpp makes the same failures on real file systems.
#include "conversion/convert_files.h"
#include "conversion/helix_drawing.h"
#include "conversion/messages.h"
#include "conversion/vertex_records.h"

#include "tests/support/conversion_run.h"
#include "tests/support/failing_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::string>;
using test::FailingFile;
using test::FailingSink;
using test::FailingTemplateReader;
using test::FileFailure;

constexpr std::string_view kPreviousDrawing = "  0\r\nSECTION\r\n(an earlier drawing)\r\n";
constexpr std::size_t kMiB = std::size_t{1024} * 1024;

// The shipped template after 1 MiB of comment groups: more than the line writer holds and
// more than one chunk of the copy, so the file takes bytes before the copy is done.
std::string largeTemplate()
{
    std::string bytes;
    const std::string comment = "999\r\n" + std::string(1019, 'c') + "\r\n";
    while (bytes.size() < kMiB)
        bytes += comment;
    return bytes + test::shippedTemplate();
}

class WriteFailure : public test::ConversionRun {
protected:
    WriteFailure() { test::writeFile(dir() / "helix.dxf", kPreviousDrawing); }

    std::string target() const { return (dir() / "helix.dxf").string(); }

    // Expects the run just made to have been refused with `message` alone, leaving the
    // earlier drawing as it was and no temporary file.
    void expectRefusedWithoutLoss(const std::string& message)
    {
        EXPECT_FALSE(result.written);
        EXPECT_EQ(messages, Messages{message});
        EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "helix.dxf"}));
        EXPECT_EQ(test::readFile(dir() / "helix.dxf"), kPreviousDrawing);
    }
};

TEST_F(WriteFailure, EachFailureOfTheFileIsRefusedWithItsReason)
{
    struct Case {
        std::string name;
        std::string turns;
        bool largeTemplate;
        FileFailure failure;
    };
    const Case cases[] = {
        {"creating the temporary file", "1", false, {.atOpen = true, .error = FileError::NameTooLong}},
        {"the template copy", "1", true, {.afterBytes = 1000, .error = FileError::DiskFull}},
        // 7.7 MB: the vertex records are formatted on worker threads.
        {"the vertex records, formatted by workers", "1000", false,
            {.afterBytes = kMiB, .error = FileError::ReadOnlyDrive}},
        // The whole drawing is smaller than the line writer's buffer: its last flush
        // sends it all.
        {"the last flush", "1", false, {.afterBytes = 5000, .error = FileError::NoPermission}},
        {"putting the complete file in place", "1", false, {.atCommit = true, .error = FileError::Busy}},
        {"a failure with no reason to give", "1", false, {.afterBytes = 0, .error = FileError::Other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t templateBytesRead = 0;
        ConvertFiles files;
        if (c.largeTemplate) {
            files.openTemplate = [&templateBytesRead](const std::string&, TemplateOpenError&) {
                return std::make_unique<FailingTemplateReader>(largeTemplate(), test::kNeverFails, templateBytesRead);
            };
        }
        files.makeFile = [&c](std::string targetPath) {
            return std::make_unique<FailingFile>(makeReplacementFile(std::move(targetPath)), c.failure);
        };
        ConvertRequest request = helixD10P2();
        request.turns = c.turns;

        run(request, files);
        expectRefusedWithoutLoss(messages::cannotWrite(target(), c.failure.error));
        if (c.largeTemplate) {
            EXPECT_LT(templateBytesRead, kMiB) << "the copy went on after the file failed";
        }
    }
}

TEST_F(WriteFailure, ATemplateThatFailsWhileItIsReadIsUnreadable)
{
    struct Case {
        std::string name;
        std::string templateBytes;
        std::size_t failsAfter;
        std::string templateName;
    };
    const Case cases[] = {
        {"before its first byte", test::shippedTemplate(), 0, "PreData.txt"},
        {"within its first line", test::shippedTemplate(), 3, "PreData.txt"},
        {"just before its ENTITIES line", test::shippedTemplate(), test::shippedTemplate().find("ENTITIES"),
            "PreData.txt"},
        // The file has taken bytes by then: they are thrown away with it.
        {"after the file has taken its first bytes", largeTemplate(), kMiB - 1, "PreData.txt"},
        {"named after the file given", test::shippedTemplate(), 100, "templates/coil.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertFiles files;
        files.openTemplate = [&c](const std::string&, TemplateOpenError&) {
            return std::make_unique<FailingTemplateReader>(c.templateBytes, c.failsAfter);
        };
        ConvertRequest request = helixD10P2();
        request.templateName = c.templateName;

        run(request, files);
        expectRefusedWithoutLoss(messages::templateUnreadable(c.templateName));
    }
    EXPECT_EQ(messages::templateUnreadable("PreData.txt"), "PreData.txtファイルを読み込めません。");
}

TEST_F(WriteFailure, AnOutputThatStopsTakingBytesIsRefusedWithWhatItTook)
{
    struct Case {
        std::string name;
        std::string turns;
        bool largeTemplate;
        std::size_t limit;
    };
    const Case cases[] = {
        {"from the first byte", "1", false, 0},
        {"during the template copy", "1", true, 1000},
        {"during the vertex records, formatted by workers", "1000", false, kMiB},
        {"at the last byte", "1", false, test::referenceDrawing().size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.largeTemplate)
            test::writeFile(dir() / "PreData.txt", largeTemplate());
        ConvertRequest request = helixD10P2();
        request.turns = c.turns;
        StringSink whole;
        ASSERT_TRUE(runTo(whole, request));

        FailingSink sink(c.limit);
        EXPECT_FALSE(runTo(sink, request));
        EXPECT_EQ(messages, Messages{std::string(messages::kCannotWriteDestination)});
        EXPECT_EQ(sink.taken, whole.text.substr(0, c.limit)) << "the output took other bytes than the drawing's";
        test::writeFile(dir() / "PreData.txt", test::shippedTemplate());
    }
    EXPECT_EQ(messages::kCannotWriteDestination, "図面を出力先に書き込めません。");
}

TEST_F(WriteFailure, TheWorkersStopAtTheFirstFailedWrite)
{
    constexpr unsigned kWorkers = 4;
    constexpr std::size_t kVertices = 720'001; // 10,000 turns, 77 MB
    const HelixParameters largest{10, 2, 10000, 0.5, 0.01, WindingDirection::Right};
    FailingSink sink(kMiB);
    LineWriter out(sink);
    const BlockPipelineReport report = writeVertexRecords(out, kLayerName, largest, kVertices, kWorkers);

    EXPECT_FALSE(out.ok());
    EXPECT_EQ(sink.taken.size(), kMiB);
    EXPECT_EQ(report.workersStarted, kWorkers);
    const VertexRecordFormatter formatter(kLayerName, largest);
    // The blocks up to the failing one, each at least half its buffer.
    const std::size_t blocksToFail = 2 * kMiB / formatter.blockCapacity() + 1;
    EXPECT_LE(report.blocksConsumed, blocksToFail) << "writing went on after the output failed";
    // Of the drawing's hundreds of blocks, only those that fit in the ring (two buffers a
    // worker) were made.
    EXPECT_LE(report.blocksFormatted, report.blocksConsumed + std::size_t{2} * kWorkers)
        << "of " << kVertices / formatter.verticesPerBlock() + 1;
}

} // namespace
} // namespace quelix
