#pragma once

#include "conversion/convert.h"
#include "conversion/convert_files.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quelix::test {

// A fresh working directory with the shipped template in it, and the messages of the
// runs made there.
class ConversionRun : public ::testing::Test {
protected:
    ConversionRun()
        : cwd_(dir_.path())
    {
        writeFile(dir_.path() / "PreData.txt", shippedTemplate());
    }

    const std::filesystem::path& dir() const { return dir_.path(); }

    // The D 10, P 2 helix (one turn, right-handed, no increments), written as helix.dxf into the working directory.
    ConvertRequest helixD10P2() const
    {
        ConvertRequest request;
        request.directory = dir().string();
        request.fileName = "helix";
        request.diameter = "10";
        request.pitch = "2";
        return request;
    }

    // Runs `request`; its messages are kept in `messages` and its result in `result`.
    bool run(const ConvertRequest& request)
    {
        return runWith([&](const MessageSink& show) { return convert(request, show); });
    }
    // The same with the files given in place of this platform's.
    bool run(const ConvertRequest& request, const ConvertFiles& files)
    {
        return runWith([&](const MessageSink& show) { return convert(request, show, files); });
    }
    bool runTo(ByteSink& drawing, const ConvertRequest& request)
    {
        return runWith([&](const MessageSink& show) { return convertTo(drawing, request, show); });
    }

    // Runs `convertRun` with a sink that keeps what it is shown.
    template <typename Run> bool runWith(const Run& convertRun)
    {
        std::vector<std::string> shownWhileRunning;
        result = convertRun([&](const Message& message) { shownWhileRunning.push_back(message.text); });
        messages.clear();
        for (const Message& message : result.messages) {
            messages.push_back(message.text);
            if (message.kind == Message::Kind::Completion) {
                EXPECT_EQ(message.text, "変換しました");
            }
        }
        EXPECT_EQ(shownWhileRunning, messages) << "the result holds other messages than those shown";
        return result.written;
    }

    // Every name in a directory, so that a test can see that nothing was left behind.
    static std::set<std::string> namesIn(const std::filesystem::path& directory)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::vector<std::string> messages;
    ConvertResult result;

private:
    TempDir dir_;
    ScopedWorkingDirectory cwd_;
};

} // namespace quelix::test
