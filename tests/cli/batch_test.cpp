#include "tests/cli/command_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using test::Outcome;

class Batch : public test::ConvertCommand {
protected:
    Outcome runTable(const std::string& table, std::vector<std::string> args = {}, bool terminal = false)
    {
        test::writeFile(dir() / "springs.csv", table);
        args.insert(args.begin(), {"--batch", "springs.csv"});
        return runCommand(args, {}, terminal);
    }

    // The drawing a single run writes with `args`.
    std::string singleRun(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--name", "single"});
        EXPECT_EQ(runCommand(args).status, 0);
        std::string drawing = test::readFile(dir() / "single.dxf");
        fs::remove(dir() / "single.dxf");
        return drawing;
    }

    std::string line(std::size_t row, const std::string& text) const { return std::to_string(row) + "行目: " + text; }
    std::string writtenLine(std::size_t row, const std::string& fileName) const
    {
        return line(row, "変換しました " + (dir() / fileName).string()) + "\n";
    }
};

TEST_F(Batch, WritesOneDrawingPerRowAndTellsEachRowByItsSpreadsheetNumber)
{
    const Outcome outcome = runTable("name,diameter,direction,pitch-increment\r\n"
                                     "spring_a,10,left,\r\n"
                                     "\"spring \"\"b\"\"\",12.5,,0.5\r\n"
                                     "bad,0,right,0\r\n"
                                     "\"two\r\nlines\",10,up,0\r\n"
                                     ",,,\r\n"
                                     "short,10\r\n"
                                     "last,8,Right,1e999\r\n"
                                     "final,8,右,0\r\n",
        {"--pitch", "2", "--turns", "2", "--left"});

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(
        outcome.out, writtenLine(2, "spring_a.dxf") + writtenLine(3, "spring \"b\".dxf") + writtenLine(9, "final.dxf"));
    EXPECT_EQ(outcome.err,
        line(4, "直径を入力してください。\n") + line(5, "巻方向はrightかleftにしてください。\n")
            + line(7, "列の数が見出しの行と違います。\n") + line(8, "ピッチ増分の値が大きすぎます。\n"));

    // Each cell is read as the field is; a column that is not there takes the option.
    EXPECT_EQ(test::readFile(dir() / "spring_a.dxf"),
        singleRun({"--diameter", "10", "--pitch", "2", "--turns", "2", "--left", "--pitch-increment="}));
    EXPECT_EQ(test::readFile(dir() / "spring \"b\".dxf"),
        singleRun({"--diameter", "12.5", "--pitch", "2", "--turns", "2", "--left", "--pitch-increment", "0.5"}));
    EXPECT_EQ(test::readFile(dir() / "final.dxf"), singleRun({"--diameter", "8", "--pitch", "2", "--turns", "2"}));
    EXPECT_EQ(namesIn(dir()),
        (std::set<std::string>{"PreData.txt", "springs.csv", "spring_a.dxf", "spring \"b\".dxf", "final.dxf"}));
}

TEST_F(Batch, ReadsStandardInputWithAByteOrderMarkAndItsOwnFolders)
{
    fs::create_directory(dir() / "sub");
    const Outcome outcome = runCommand({"--batch", "-", "--diameter", "10"},
        "\xEF\xBB\xBF"
        "Name, pitch ,directory\n"
        "a,2,sub\n"
        "b,3,\n"
        "\"c\",4,\""
            + (dir() / "sub").string() + "\"");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, line(2, "変換しました sub/a.dxf\n") + writtenLine(3, "b.dxf") + writtenLine(4, "sub/c.dxf"));
    EXPECT_EQ(test::readFile(dir() / "sub" / "a.dxf"), singleRun({"--diameter", "10", "--pitch", "2"}));
    EXPECT_EQ(test::readFile(dir() / "b.dxf"), singleRun({"--diameter", "10", "--pitch", "3"}));
}

TEST_F(Batch, RowsThatWouldWriteTheSameFileAreReportedAndNothingIsWritten)
{
    struct Case {
        std::string name;
        std::string table;
        std::vector<std::string> args;
        std::string report; // empty when the rows do not collide
    };
    const std::string here = dir().string();
    const Case cases[] = {
        {"names cut at their first period", "name\nspring_D9.5\nspring_D9.75\n", {},
            "2行目と3行目が同じファイル「" + here
                + "/spring_D9.dxf」に書き込みます。名前は最初の「.」の前までが使われます。\n"},
        {"the same folder written two ways", "name,directory\nx,.\nx,\n", {},
            "2行目と3行目が同じファイル「./x.dxf」に書き込みます。名前は最初の「.」の前までが使われます。\n"},
        {"three rows", "name\na\nb\na.1\na.2\n", {},
            "2行目、4行目と5行目が同じファイル「" + here
                + "/a.dxf」に書き込みます。名前は最初の「.」の前までが使われます。\n"},
        {"the name given once for every row", "pitch\n2\n3\n", {"--name", "coil"},
            "2行目と3行目が同じファイル「" + here
                + "/coil.dxf」に書き込みます。名前は最初の「.」の前までが使われます。\n"},
        {"a refused row writes nothing", "name,pitch\na,0\na,2\n", {}, ""},
        {"different names", "name\nspring_D9\nspring_D10\n", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--diameter", "9", "--pitch", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = runTable(c.table, args);
        if (c.report.empty()) {
            EXPECT_EQ(outcome.err.find("同じファイル"), std::string::npos) << outcome.err;
        } else {
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(outcome.err, c.report + "同じファイルに書き込む行があるため、どの行も変換していません。\n");
            EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "springs.csv"}));
        }
        for (const std::string& name : namesIn(dir())) {
            if (name.ends_with(".dxf"))
                fs::remove(dir() / name);
        }
    }
}

TEST_F(Batch, ARowWithAQuoteOutOfPlaceIsRefusedAndTheRestGoOn)
{
    // Text after a closing quote, and a quote never closed, which takes the rest.
    const Outcome outcome = runTable("name,diameter\r\n"
                                     "\"a\"b,10\r\n"
                                     "c,10\r\n"
                                     "\"open,10\r\n"
                                     "d,10\r\n",
        {"--pitch", "2"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, writtenLine(3, "c.dxf"));
    EXPECT_EQ(outcome.err,
        line(2, "引用符（\"）の使い方が正しくありません。\n") + line(4, "引用符（\"）の使い方が正しくありません。\n"));
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "springs.csv", "c.dxf"}));
}

TEST_F(Batch, AFaultyTableIsAUsageErrorAndAMissingOneARefusal)
{
    struct Case {
        std::string name;
        std::string table;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"an empty table", "", 2, "has no header row"},
        {"an unknown column", "name,diametre\na,10\n", 2, "no known column \"diametre\""},
        {"a column named twice", "name,Name\na,b\n", 2, "the column \"name\" twice"},
        {"a header alone", "name,diameter\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = runTable(c.table, {"--pitch", "1"});
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    const Outcome missing = runCommand({"--batch", "missing.csv"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "一括変換の表「missing.csv」を読み込めません。\n");
}

TEST_F(Batch, ShowsProgressOnlyOnATerminal)
{
    const std::string table = "name,diameter,pitch\na,10,2\nb,0,2\n";
    const Outcome piped = runTable(table);
    EXPECT_EQ(piped.err, line(3, "直径を入力してください。\n"));

    const Outcome watched = runTable(table, {}, true);
    EXPECT_NE(watched.err.find("\r変換中 1/2行"), std::string::npos);
    EXPECT_NE(watched.err.find("\r変換中 2/2行"), std::string::npos);
    // The refusal starts on a wiped line, and the progress line is wiped at the end.
    EXPECT_NE(watched.err.find("\r" + line(3, "直径を入力してください。\n")), std::string::npos) << watched.err;
    EXPECT_TRUE(watched.err.ends_with("\r")) << watched.err;
    EXPECT_EQ(watched.out, piped.out);
}

} // namespace
} // namespace quelix
