#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelix {

// One record of a CSV table.
struct CsvRecord {
    std::vector<std::string> fields;
    // False when a quoted field was not closed before the end of the text, or when
    // something other than a comma or a line break followed a closing quote.
    bool wellFormed = true;
};

// Reads comma-separated records as RFC 4180 writes them: a field in double quotes may
// hold commas, line breaks and doubled quotes (""). Records end in CR LF, and also in a
// lone LF or CR, as other programs write them; the last record needs no line end, and an
// empty text has no record. A UTF-8 byte-order mark before the first record is dropped.
// Every other byte is kept as it is.
std::vector<CsvRecord> readCsv(std::string_view text);

} // namespace quelix
