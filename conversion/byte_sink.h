#pragma once

#include <string>
#include <string_view>

namespace quelix {

// Where the bytes of a drawing go: a file, or memory in tests and tools.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Takes all of `bytes`, or returns false.
    virtual bool write(std::string_view bytes) = 0;
    // Once the last bytes were written: hands on whatever the sink still holds and lets
    // go of it (a stream is flushed and closed), false when that failed. A sink that
    // holds nothing back has nothing to do.
    virtual bool finish() { return true; }
};

class StringSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }
    std::string text;
};

} // namespace quelix
