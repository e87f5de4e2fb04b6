#include "conversion/output_path.h"

#include <gtest/gtest.h>

#include <string>

namespace quelix {
namespace {

struct PathCase {
    std::string directory;
    std::string name;
    std::string expected;
};

void expectPaths(const PathCase (&cases)[11], char separator)
{
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.directory + " + " + c.name);
        EXPECT_EQ(outputPath(c.directory, c.name, separator), c.expected);
    }
}

TEST(OutputPath, WindowsDirectories)
{
    const PathCase cases[] = {
        {"C:\\work", "helix", "C:\\work\\helix.dxf"},
        {"C:\\work", "helix.txt", "C:\\work\\helix.dxf"},
        {"C:\\work", "helix.DXF", "C:\\work\\helix.dxf"},
        {"C:\\work", "a.b.c", "C:\\work\\a.dxf"},
        {"C:\\work", ".hidden", "C:\\work\\.dxf"},
        {"C:\\", "helix", "C:\\helix.dxf"},
        {"C:\\data.old", "helix", "C:\\data.old\\helix.dxf"},
        {"C:\\work", "sub\\coil", "C:\\work\\sub\\coil.dxf"},
        {"C:\\work", "  ", "C:\\work\\  .dxf"},
        {"C:\\work", "Coil", "C:\\work\\Coil.dxf"},
        {"C:\\work", "", ""},
    };
    expectPaths(cases, '\\');
}

TEST(OutputPath, PosixDirectories)
{
    const PathCase cases[] = {
        {"/work", "helix", "/work/helix.dxf"},
        {"/work", "helix.txt", "/work/helix.dxf"},
        {"/work", "helix.DXF", "/work/helix.dxf"},
        {"/work", "a.b.c", "/work/a.dxf"},
        {"/work", ".hidden", "/work/.dxf"},
        {"/", "helix", "/helix.dxf"},
        {"/data.old", "helix", "/data.old/helix.dxf"},
        {"/work", "sub/coil", "/work/sub/coil.dxf"},
        {"/work/", "  ", "/work/  .dxf"},
        {"/work", "コイル", "/work/コイル.dxf"},
        {"/work", "", ""},
    };
    expectPaths(cases, '/');
}

} // namespace
} // namespace quelix
