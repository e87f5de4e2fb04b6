#include "cli/batch.h"

#include "cli/csv_reader.h"
#include "conversion/output_path.h"
#include "conversion/parameter_reading.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

namespace quelix {
namespace {

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string asciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::optional<WindingDirection> readDirection(std::string_view cell)
{
    const std::string word = asciiLower(trimBlanks(cell));
    if (word == "right" || word == "右")
        return WindingDirection::Right;
    if (word == "left" || word == "左")
        return WindingDirection::Left;
    return std::nullopt;
}

bool allEmpty(const CsvRecord& record)
{
    return std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) { return f.empty(); });
}

void setCell(ConvertRequest& request, std::string_view column, const std::string& cell, std::string& refusal)
{
    if (column == "diameter")
        request.diameter = cell;
    else if (column == "pitch")
        request.pitch = cell;
    else if (column == "turns")
        request.turns = cell;
    else if (column == "diameter-increment")
        request.diameterIncrement = cell;
    else if (column == "pitch-increment")
        request.pitchIncrement = cell;
    else if (column == "name")
        request.fileName = cell;
    else if (column == "directory" && !cell.empty())
        request.directory = cell;
    else if (column == "direction" && !trimBlanks(cell).empty()) {
        if (const auto direction = readDirection(cell))
            request.direction = *direction;
        else if (refusal.empty())
            refusal = "巻方向はrightかleftにしてください。";
    }
}

// The file a path names, so that "./a.dxf", "a.dxf" and a link to it compare equal.
std::string sameFileKey(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    if (error)
        absolute = fs::path(path);
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error)
        resolved = absolute.lexically_normal();
#ifdef _WIN32
    // Windows folds the case of ASCII letters in file names.
    return asciiLower(resolved.generic_string());
#else
    return resolved.generic_string();
#endif
}

} // namespace

BatchTable readBatchTable(std::string_view csvText, const ConvertRequest& defaults)
{
    BatchTable table;
    const std::vector<CsvRecord> records = readCsv(csvText);
    if (records.empty() || allEmpty(records.front())) {
        table.error = "the batch table has no header row";
        return table;
    }
    std::vector<std::string> columns;
    for (const std::string& name : records.front().fields) {
        const std::string column = asciiLower(trimBlanks(name));
        if (std::find(std::begin(kBatchColumns), std::end(kBatchColumns), column) == std::end(kBatchColumns)) {
            table.error = "the batch table's header names no known column \"" + name
                + "\"; the columns are named after the long options: diameter, pitch, turns, diameter-increment, "
                  "pitch-increment, direction, directory, name";
            return table;
        }
        if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
            table.error = "the batch table's header names the column \"" + column + "\" twice";
            return table;
        }
        columns.push_back(column);
    }

    for (std::size_t index = 1; index < records.size(); ++index) {
        const CsvRecord& record = records[index];
        if (allEmpty(record))
            continue;
        BatchRow& row = table.rows.emplace_back();
        row.rowNumber = index + 1;
        row.request = defaults;
        if (!record.wellFormed)
            row.refusal = "引用符（\"）の使い方が正しくありません。";
        else if (record.fields.size() != columns.size())
            row.refusal = "列の数が見出しの行と違います。";
        else {
            for (std::size_t column = 0; column < columns.size(); ++column)
                setCell(row.request, columns[column], record.fields[column], row.refusal);
        }
    }
    return table;
}

std::vector<Collision> findCollisions(const std::vector<BatchRow>& rows)
{
    std::map<std::string, Collision> byFile;
    std::vector<std::string> order;
    for (const BatchRow& row : rows) {
        if (!row.refusal.empty() || row.request.fileName.empty() || !readParameters(row.request).accepted())
            continue;
        const std::string path = outputPath(row.request.directory, row.request.fileName);
        const std::string key = sameFileKey(path);
        auto [entry, added] = byFile.try_emplace(key, Collision{path, {}});
        if (added)
            order.push_back(key);
        entry->second.rowNumbers.push_back(row.rowNumber);
    }
    std::vector<Collision> collisions;
    for (const std::string& key : order) {
        if (byFile[key].rowNumbers.size() > 1)
            collisions.push_back(byFile[key]);
    }
    return collisions;
}

std::string describeCollision(const Collision& collision)
{
    std::string text;
    const std::size_t count = collision.rowNumbers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += i + 1 == count ? "と" : "、";
        text += std::to_string(collision.rowNumbers[i]) + "行目";
    }
    text += "が同じファイル「" + collision.outputPath + "」に書き込みます。名前は最初の「.」の前までが使われます。";
    return text;
}

} // namespace quelix
