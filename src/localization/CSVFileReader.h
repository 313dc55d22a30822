#pragma once

#include "localization/TextAsset.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QuillGames::TolmarLocalization
{

// Reads comma-separated tables: quoted fields may hold the delimiter, doubled quotes and line breaks; a
// backslash followed by "n" is a line break.
class CSVFileReader
{
public:
    explicit CSVFileReader(std::vector<uint8_t> bytes, char fieldDelimiter = ',', char textDelimiter = '"');
    explicit CSVFileReader(const TextAsset& asset, char fieldDelimiter = ',', char textDelimiter = '"');

    bool canRead() const { return position_ < bytes_.size(); }

    // The next line without its terminator; none at the end. Skipping passes over control bytes first.
    std::optional<std::string> ReadLine(bool skipEmptyLines);
    // The next record's fields; none at the end, or when a quoted field is still open at the end.
    std::optional<std::vector<std::string>> ReadLineCSV();
    // Column name -> key -> text: the header's fields from the second on name the columns, and each later
    // record fills them under its first field. Records of one field are skipped. Throws when the header has
    // fewer than two fields, a record has more fields than the header, or a key repeats within a column.
    std::map<std::string, std::map<std::string, std::string>> ReadAllCSV();

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    char fieldDelimiter_;
    char textDelimiter_;
};

} // namespace QuillGames::TolmarLocalization
