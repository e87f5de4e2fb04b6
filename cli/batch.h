#pragma once

#include "conversion/convert.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelix {

// One row of a batch table, as a run will take it.
struct BatchRow {
    std::size_t rowNumber = 0; // as a spreadsheet shows it: the header is row 1
    ConvertRequest request;
    // What is wrong with the row itself (its cells, its direction); when set, the row is
    // refused with it and not run.
    std::string refusal;
};

struct BatchTable {
    std::vector<BatchRow> rows;
    // What is wrong with the table as a whole (no header, a column of no known name);
    // when set, no row is run.
    std::string error;
};

// The columns a header may name, after the long options.
inline constexpr std::string_view kBatchColumns[]
    = {"diameter", "pitch", "turns", "diameter-increment", "pitch-increment", "direction", "directory", "name", "ends",
        "wire", "dead-coils", "transition", "free-length", "outer-diameter", "material", "shear-modulus"};

// Reads a batch table: a header row naming the columns, then one drawing a row. Each
// cell replaces the same option of `defaults`, as typed; a column that is not there
// keeps the option. Empty directory and direction cells keep it too, as the window
// always has a folder and a direction, and so do empty dead-coils, transition, material
// and shear-modulus cells, which have defaults of their own. An empty ends cell draws a
// plain helix. Rows whose cells are all empty are left out.
BatchTable readBatchTable(std::string_view csvText, const ConvertRequest& defaults);

// Rows that would write the same file, found before anything is written, since names
// are cut at their first ".". Only rows that a run would write are compared.
struct Collision {
    std::string outputPath;
    std::vector<std::size_t> rowNumbers;
};
std::vector<Collision> findCollisions(const std::vector<BatchRow>& rows);

// "2行目と5行目が同じファイル「…」になります。…", on one line.
std::string describeCollision(const Collision& collision);

} // namespace quelix
