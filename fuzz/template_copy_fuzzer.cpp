// The template copy against a reference: split the bytes into lines (LF, CR LF or a
// lone CR each end one), keep those through the first line that is exactly ENTITIES,
// end each with CR LF. The copy must give the same bytes whatever the chunks it is fed.
#include "conversion/template_copy.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string referenceCopy(std::string_view bytes)
{
    std::string copy;
    std::string line;
    bool lineOpen = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            line.push_back(c);
            lineOpen = true;
            continue;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        copy += line + "\r\n";
        if (line == "ENTITIES")
            return copy;
        line.clear();
        lineOpen = false;
    }
    if (lineOpen)
        copy += line + "\r\n";
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the chunks, the rest is the template.
    const std::size_t chunkSize = data[0] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string expected = referenceCopy(bytes);

    quelix::StringSink whole;
    {
        quelix::LineWriter out(whole);
        quelix::copyTemplate(bytes, out);
        out.flush();
    }
    quelix::StringSink chunked;
    {
        quelix::LineWriter out(chunked);
        quelix::TemplateCopier copier(out);
        for (std::size_t pos = 0; pos < bytes.size() && !copier.feed(bytes.substr(pos, chunkSize)); pos += chunkSize) {
        }
        copier.finish();
        out.flush();
    }
    if (whole.text != expected || chunked.text != expected)
        std::abort();
    return 0;
}
