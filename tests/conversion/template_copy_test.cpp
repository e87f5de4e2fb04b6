#include "conversion/template_copy.h"

#include "tests/support/failing_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace quelix {
namespace {

struct CopyCase {
    std::string name;
    std::string templateBytes;
    std::string copied;
    bool entitiesFound;
};

const CopyCase kCopyCases[] = {
    {"stops after ENTITIES", "SECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\nENDSEC\r\n",
        "SECTION\r\n  2\r\nENTITIES\r\n", true},
    {"LF line ends", "a\nENTITIES\nrest\n", "a\r\nENTITIES\r\n", true},
    {"lone CR line ends", "a\rENTITIES\rrest\r", "a\r\nENTITIES\r\n", true},
    {"mixed line ends", "a\r\n\nb\r\rc\n", "a\r\n\r\nb\r\n\r\nc\r\n", false},
    {"no ENTITIES line: everything", "  0\nSECTION\n  0\nEOF", "  0\r\nSECTION\r\n  0\r\nEOF\r\n", false},
    {"leading blank does not stop", " ENTITIES\nx\n", " ENTITIES\r\nx\r\n", false},
    {"lower case does not stop", "entities\nx\n", "entities\r\nx\r\n", false},
    {"trailing blank does not stop", "ENTITIES \nx\n", "ENTITIES \r\nx\r\n", false},
    {"longer line does not stop", "ENTITIESX\nx\n", "ENTITIESX\r\nx\r\n", false},
    {"prefix does not stop", "ENTITIE\nx\n", "ENTITIE\r\nx\r\n", false},
    {"ENTITIES as last line without line end", "a\nENTITIES", "a\r\nENTITIES\r\n", true},
    {"first of two ENTITIES lines", "ENTITIES\nENTITIES\n", "ENTITIES\r\n", true},
    {"empty template", "", "", false},
    {"a single line end", "\n", "\r\n", false},
    {"bytes pass through", std::string("\x83\xC2\0z\n", 5), std::string("\x83\xC2\0z\r\n", 6), false},
};

TEST(TemplateCopy, CopiesLinesThroughTheFirstEntitiesLine)
{
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.name);
        StringSink sink;
        LineWriter out(sink);
        EXPECT_EQ(copyTemplate(c.templateBytes, out), c.entitiesFound);
        out.flush();
        EXPECT_EQ(sink.text, c.copied);
    }
}

// Feeds the template a byte at a time, as the smallest chunks a reader could hand over,
// until the copier has found the entities.
void feedByteAtATime(TemplateCopier& copier, std::string_view templateBytes)
{
    for (const char byte : templateBytes) {
        if (copier.feed(std::string_view(&byte, 1)))
            break;
    }
    copier.finish();
}

TEST(TemplateCopy, ChunkBoundariesDoNotChangeTheCopy)
{
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.name);
        StringSink sink;
        LineWriter out(sink);
        TemplateCopier copier(out);
        feedByteAtATime(copier, c.templateBytes);
        out.flush();
        EXPECT_EQ(sink.text, c.copied);
        EXPECT_EQ(copier.entitiesFound(), c.entitiesFound);
    }
}

// The block "TITLE" is told by its group code 2 after 0/BLOCK in the BLOCKS section, the
// template fed a byte at a time, with blanks around the group codes as DXF writes them.
TEST(TemplateCopy, NotesATitleBlockInTheBlocksSection)
{
    const std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n";
    const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";
    const struct {
        const char* name;
        std::string templateBytes;
        bool found;
    } cases[] = {
        {"in BLOCKS", blocks + "  0\nBLOCK\n  8\n0\n  2\nTITLE\n  0\nENDBLK\n  0\nENDSEC\n" + entities, true},
        {"CR LF and code 2 unpadded",
            "0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nBLOCK\r\n2\r\nTITLE\r\n0\r\nENDSEC\r\n" + entities, true},
        {"no BLOCKS section", "  0\nSECTION\n  2\nTABLES\n  0\nBLOCK\n  2\nTITLE\n  0\nENDSEC\n" + entities, false},
        {"after BLOCKS ended", blocks + "  0\nENDSEC\n  0\nSECTION\n  2\nX\n  0\nBLOCK\n  2\nTITLE\n" + entities,
            false},
        {"TITLE as a layer", blocks + "  0\nBLOCK\n  8\nTITLE\n  2\nFRAME\n  0\nENDSEC\n" + entities, false},
        {"TITLE as a code", blocks + "  0\nBLOCK\nTITLE\n  2\n  0\nENDSEC\n" + entities, false},
        {"name longer", blocks + "  0\nBLOCK\n  2\nTITLES\n  0\nENDSEC\n" + entities, false},
        {"after ENTITIES", entities + "  0\nBLOCK\n  2\nTITLE\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringSink sink;
        LineWriter out(sink);
        TemplateCopier copier(out);
        feedByteAtATime(copier, c.templateBytes);
        EXPECT_TRUE(copier.entitiesFound());
        EXPECT_EQ(copier.titleBlockFound(), c.found);
    }
}

TEST(TemplateCopy, CopiesALineLongerThanAnyBuffer)
{
    const std::string longLine(1'000'000, 'x');
    StringSink sink;
    LineWriter out(sink);
    EXPECT_TRUE(copyTemplate(longLine + "\nENTITIES\n", out));
    out.flush();
    EXPECT_EQ(sink.text, longLine + "\r\nENTITIES\r\n");
}

TEST(TemplateCopy, TellsWhichSideFailed)
{
    // Lines of 1 KB before the ENTITIES line, 4 MB in all: many chunks of the copy.
    std::string templateBytes;
    while (templateBytes.size() < std::size_t{4} * 1024 * 1024)
        templateBytes += std::string(1022, 'x') + "\r\n";
    templateBytes += "ENTITIES\r\n";
    struct Case {
        std::string name;
        std::size_t readable; // bytes of the template that can be read
        std::size_t writable; // bytes the output takes
        TemplateCopyResult result;
    };
    const Case cases[] = {
        {"neither", test::kNeverFails, test::kNeverFails, TemplateCopyResult::EntitiesCopied},
        {"the template, at once", 0, test::kNeverFails, TemplateCopyResult::ReadFailed},
        {"the template, in its middle", 2'000'000, test::kNeverFails, TemplateCopyResult::ReadFailed},
        {"the output, at once", test::kNeverFails, 0, TemplateCopyResult::WriteFailed},
        {"the output, in the middle", test::kNeverFails, 1'000'000, TemplateCopyResult::WriteFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t read = 0;
        test::FailingTemplateReader reader(templateBytes, c.readable, read);
        test::FailingSink sink(c.writable);
        LineWriter out(sink);
        EXPECT_EQ(copyTemplate(reader, out), c.result);
        if (c.result == TemplateCopyResult::WriteFailed) {
            // Reading stops within a chunk or two of the failure.
            EXPECT_LT(read, c.writable + std::size_t{256} * 1024);
        }
    }
}

} // namespace
} // namespace quelix
