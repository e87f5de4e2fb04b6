// quelix-convert on Windows: the arguments arrive as UTF-16 and are handed on as UTF-8;
// the output is UTF-8, shown as Unicode text when it goes to a console.
#include "cli/convert_command.h"

#include "conversion/messages.h"
#include "conversion/windows/utf16.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <iostream>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A standard handle as a stream buffer. A console gets whole UTF-8 sequences as UTF-16
// through WriteConsoleW, so Japanese shows whatever the console's code page; a pipe or a
// file gets the UTF-8 bytes as they are.
class StandardHandleBuffer final : public std::streambuf {
public:
    explicit StandardHandleBuffer(DWORD which)
        : handle_(::GetStdHandle(which))
    {
        DWORD mode = 0;
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle_, &mode) != 0;
    }
    ~StandardHandleBuffer() override { sync(); }
    bool isConsole() const { return console_; }
    StandardHandleBuffer(const StandardHandleBuffer&) = delete;
    StandardHandleBuffer& operator=(const StandardHandleBuffer&) = delete;

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        pending_.push_back(traits_type::to_char_type(c));
        if (pending_.size() >= kFlushSize && sync() != 0)
            return traits_type::eof();
        return c;
    }

    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        pending_.append(bytes, static_cast<std::size_t>(count));
        if (pending_.size() >= kFlushSize && sync() != 0)
            return 0;
        return count;
    }

    int sync() override
    {
        if (pending_.empty())
            return 0;
        // A program started without this handle cannot say that it wrote anything there.
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
            pending_.clear();
            return -1;
        }
        // A console takes only whole characters: keep an unfinished UTF-8 sequence for later.
        const std::size_t whole = console_ ? quelix::win32::wholeUtf8Prefix(pending_) : pending_.size();
        const bool written = console_ ? writeConsole(std::string_view(pending_).substr(0, whole))
                                      : writeBytes(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        return written ? 0 : -1;
    }

private:
    bool writeConsole(std::string_view utf8)
    {
        const std::wstring text = quelix::win32::widen(utf8);
        DWORD written = 0;
        return text.empty()
            || ::WriteConsoleW(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
    }

    bool writeBytes(std::string_view bytes)
    {
        while (!bytes.empty()) {
            DWORD written = 0;
            if (::WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0)
                return false;
            bytes.remove_prefix(written);
        }
        return true;
    }

    static constexpr std::size_t kFlushSize = 4096;
    HANDLE handle_;
    bool console_ = false;
    std::string pending_;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
        arguments.push_back(quelix::win32::narrow(argv[i]));
    std::vector<const char*> utf8Argv;
    utf8Argv.reserve(arguments.size());
    for (const std::string& argument : arguments)
        utf8Argv.push_back(argument.c_str());

    // A batch table on standard input is read as its bytes, as on Linux: no CR LF
    // folding, no end at a Ctrl-Z.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    StandardHandleBuffer outBuffer(STD_OUTPUT_HANDLE);
    StandardHandleBuffer errBuffer(STD_ERROR_HANDLE);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    int status = quelix::kExitRefused;
    try {
        status = quelix::runConvertCommand(
            argc, utf8Argv.data(), quelix::Console{std::cin, out, err, errBuffer.isConsole(), {}});
    } catch (const std::bad_alloc&) {
        // Each run has removed its temporary file on the way here.
        err << quelix::messages::kOutOfMemory << '\n';
    }
    out.flush();
    err.flush();
    return status;
}
