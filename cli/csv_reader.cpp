#include "cli/csv_reader.h"

namespace quelix {

std::vector<CsvRecord> readCsv(std::string_view text)
{
    // A spreadsheet's "CSV UTF-8" starts with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());

    std::vector<CsvRecord> records;
    std::size_t at = 0;
    while (at < text.size()) {
        CsvRecord& record = records.emplace_back();
        bool recordEnded = false;
        while (!recordEnded) {
            std::string& field = record.fields.emplace_back();
            if (at < text.size() && text[at] == '"') {
                ++at;
                bool closed = false;
                while (at < text.size()) {
                    const char c = text[at++];
                    if (c != '"') {
                        field.push_back(c);
                    } else if (at < text.size() && text[at] == '"') {
                        field.push_back('"');
                        ++at;
                    } else {
                        closed = true;
                        break;
                    }
                }
                if (!closed) {
                    record.wellFormed = false;
                    return records;
                }
                // Whatever stands between the closing quote and the field's end is kept,
                // but marks the record as malformed.
                while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
                    record.wellFormed = false;
                    field.push_back(text[at++]);
                }
            } else {
                while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n')
                    field.push_back(text[at++]);
            }
            if (at == text.size()) {
                recordEnded = true;
            } else if (text[at] == ',') {
                ++at;
            } else {
                if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
                    ++at;
                ++at;
                recordEnded = true;
            }
        }
    }
    return records;
}

} // namespace quelix
