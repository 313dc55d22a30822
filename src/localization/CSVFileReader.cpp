/*
 * Turns delimited text into records and then into a table of column, key and text. ReadLine cuts
 * raw lines from the bytes, ReadLineCSV splits them into fields and joins further lines while a
 * quoted field is open, and ReadAllCSV files the fields under the header's columns. All three
 * advance the same position_, so each call continues where the last one stopped and a second
 * ReadAllCSV does not start over.
 */
#include "localization/CSVFileReader.h"

#include "localization/LocalizationUtils.h"

#include <stdexcept>

namespace QuillGames::TolmarLocalization
{

namespace
{

// Searching resumes one past the kept delimiter, so each pair shrinks once: four quotes in a row
// become two, not one.
std::string Undouble(std::string text, char delimiter)
{
    const std::string doubled(2, delimiter);
    for (size_t at = text.find(doubled); at != std::string::npos; at = text.find(doubled, at + 1))
        text.erase(at, 1);
    return text;
}

} // namespace

CSVFileReader::CSVFileReader(std::vector<uint8_t> bytes, char fieldDelimiter, char textDelimiter)
    : bytes_(std::move(bytes)), fieldDelimiter_(fieldDelimiter), textDelimiter_(textDelimiter)
{
}

// Copies the text, so the reader does not depend on the asset afterwards.
CSVFileReader::CSVFileReader(const TextAsset& asset, char fieldDelimiter, char textDelimiter)
    : CSVFileReader(std::vector<uint8_t>(asset.text.begin(), asset.text.end()), fieldDelimiter, textDelimiter)
{
}

std::optional<std::string> CSVFileReader::ReadLine(bool skipEmptyLines)
{
    // Skips any byte below 32, not just line breaks; a space is 32 and stays, so a line of spaces
    // still counts as a line.
    if (skipEmptyLines)
        while (position_ < bytes_.size() && bytes_[position_] < 32)
            ++position_;
    if (position_ >= bytes_.size())
        return std::nullopt;
    size_t end = position_;
    while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n')
        ++end;
    std::string line(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(end));
    // Steps over one break byte only. After "\r\n" the '\n' is left, and the skipping at the start
    // of the next record takes it.
    position_ = end < bytes_.size() ? end + 1 : end;
    return line;
}

// Scans with i while fieldStart marks where the current field begins. For a,"b ""x""",c it gives
// a, then b "x", then c: the comma ends the first field, the quoted part is stored at its closing
// quote, and the rest of the line is the last field.
std::optional<std::vector<std::string>> CSVFileReader::ReadLineCSV()
{
    auto first = ReadLine(true);
    if (!first)
        return std::nullopt;
    std::string line = LocalizationUtils::UnescapeLineBreaks(*first);
    std::vector<std::string> fields;
    size_t fieldStart = 0;
    bool inQuotes = false;
    // After a closing quote, text before the next delimiter belongs to no field.
    bool afterClosingQuote = false;
    size_t i = 0;
    for (;;)
    {
        if (i >= line.size())
        {
            if (inQuotes)
            {
                auto next = ReadLine(false);
                // Input that ends inside a quoted field gives no record, and the fields gathered
                // so far are dropped.
                if (!next)
                    return std::nullopt;
                // The line only grows, so i and fieldStart stay valid; i now stands on the added
                // '\n', which becomes part of the field.
                line += '\n';
                line += LocalizationUtils::UnescapeLineBreaks(*next);
                continue;
            }
            // An empty last field is not stored: "a," gives one field, while "a,,c" gives three
            // with an empty one in the middle.
            if (!afterClosingQuote && fieldStart < line.size())
                fields.push_back(line.substr(fieldStart));
            return fields;
        }
        char c = line[i];
        if (inQuotes)
        {
            if (c == textDelimiter_)
            {
                // A doubled delimiter is text, so both characters are passed over here and
                // Undouble reduces them once the field is complete.
                if (i + 1 < line.size() && line[i + 1] == textDelimiter_)
                {
                    i += 2;
                    continue;
                }
                fields.push_back(Undouble(line.substr(fieldStart, i - fieldStart), textDelimiter_));
                inQuotes = false;
                if (i + 1 >= line.size())
                    return fields;
                if (line[i + 1] == fieldDelimiter_)
                {
                    // Steps over the closing quote and the delimiter together, so the delimiter
                    // branch below does not add an empty field.
                    i += 2;
                    fieldStart = i;
                    continue;
                }
                afterClosingQuote = true;
                ++i;
                continue;
            }
            ++i;
            continue;
        }
        if (c == fieldDelimiter_)
        {
            // After a closing quote the field is already stored; in "a"x,b the x is passed over
            // and this comma only opens the next field.
            if (!afterClosingQuote)
                fields.push_back(line.substr(fieldStart, i - fieldStart));
            afterClosingQuote = false;
            fieldStart = ++i;
            continue;
        }
        if (c == textDelimiter_ && !afterClosingQuote)
        {
            inQuotes = true;
            fieldStart = ++i;
            continue;
        }
        ++i;
    }
}

std::map<std::string, std::map<std::string, std::string>> CSVFileReader::ReadAllCSV()
{
    std::map<std::string, std::map<std::string, std::string>> table;
    std::vector<std::string> columns;
    bool haveHeader = false;
    while (auto record = ReadLineCSV())
    {
        if (record->empty())
            break;
        if (!haveHeader)
        {
            if (record->size() < 2)
                throw std::runtime_error("the header of a table needs a key column and at least one more");
            for (size_t c = 1; c < record->size(); ++c)
            {
                // Creates the column at once, so it appears in the table even when no record fills
                // it. The header's first cell is not used as a name.
                if (!table.try_emplace((*record)[c]).second)
                    throw std::runtime_error("column \"" + (*record)[c] + "\" is named twice");
                columns.push_back((*record)[c]);
            }
            haveHeader = true;
            continue;
        }
        // A key without any text adds nothing to the table.
        if (record->size() == 1)
            continue;
        if (record->size() > columns.size() + 1)
            throw std::runtime_error("record \"" + record->front() + "\" has more fields than the header");
        // Field c belongs to columns[c - 1], as field 0 is the key. With the header Key,en,de the
        // record OK,Okay sets only table["en"]["OK"]; a short record leaves its key out of the
        // remaining columns.
        for (size_t c = 1; c < record->size(); ++c)
            if (!table[columns[c - 1]].emplace(record->front(), (*record)[c]).second)
                throw std::runtime_error("key \"" + record->front() + "\" repeats in column \"" + columns[c - 1] + "\"");
    }
    return table;
}

} // namespace QuillGames::TolmarLocalization
