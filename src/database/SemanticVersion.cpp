/*
 * Turns version text into a SemanticVersion, writes it back and orders two versions. TryParse
 * works on views of the caller's text and cuts it from the right: first the build part, then the
 * pre-release, and last the dotted numbers. Parse wraps it and throws where it gives nullopt. The
 * comparison relies on the same digit test as the parser to tell numeric pre-release parts from
 * textual ones.
 */
#include "database/SemanticVersion.h"

#include <charconv>
#include <stdexcept>

namespace QuillGames::Database
{

namespace
{
// Empty text is refused, so the gap in "1..2" fails here, and so does a lone "v".
bool IsDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool IsIdentifier(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
    {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<int32_t> Number(std::string_view text)
{
    // This check also keeps out a minus sign, which from_chars would accept.
    if (!IsDigits(text))
        return std::nullopt;
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt; // beyond 32 bits
    return value;
}

// Empty parts are kept: "1..2" gives "1", "" and "2", and empty text gives one empty part, so the
// callers' checks can refuse them. The parts point into the argument and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;)
    {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}
} // namespace

std::optional<SemanticVersion> SemanticVersion::TryParse(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V'))
        text.remove_prefix(1);
    SemanticVersion version;
    // The build part goes first because it may hold a dash itself: in "1.0.0+a-b" the dash belongs
    // to the build and must not start a pre-release.
    size_t plus = text.find('+');
    if (plus != std::string_view::npos)
    {
        std::string_view build = text.substr(plus + 1);
        for (auto part : Split(build, '.'))
        {
            if (!IsIdentifier(part))
                return std::nullopt;
        }
        version.build_ = std::string(build);
        text = text.substr(0, plus);
    }
    // Only the first dash separates, so "1.0.0-rc-1" has the single pre-release part "rc-1".
    size_t dash = text.find('-');
    if (dash != std::string_view::npos)
    {
        for (auto part : Split(text.substr(dash + 1), '.'))
        {
            if (!IsIdentifier(part))
                return std::nullopt;
            version.preRelease_.emplace_back(part);
        }
        text = text.substr(0, dash);
    }
    auto numbers = Split(text, '.');
    if (numbers.size() > 3)
        return std::nullopt;
    // Fields without a number in the text keep their 0.
    int32_t* fields[] = {&version.major_, &version.minor_, &version.patch_};
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        auto value = Number(numbers[i]);
        if (!value)
            return std::nullopt;
        *fields[i] = *value;
    }
    return version;
}

SemanticVersion SemanticVersion::Parse(std::string_view text)
{
    auto version = TryParse(text);
    if (!version)
        throw std::invalid_argument("Invalid version '" + std::string(text) + "'");
    return *version;
}

// Gives the normal form with all three numbers: "v1.8-rc.1+7" comes back as "1.8.0-rc.1+7".
std::string SemanticVersion::ToString() const
{
    std::string text = std::to_string(major_) + "." + std::to_string(minor_) + "." + std::to_string(patch_);
    for (size_t i = 0; i < preRelease_.size(); ++i)
        text += (i ? "." : "-") + preRelease_[i];
    if (!build_.empty())
        text += "+" + build_;
    return text;
}

std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b)
{
    if (auto c = a.major_ <=> b.major_; c != 0)
        return c;
    if (auto c = a.minor_ <=> b.minor_; c != 0)
        return c;
    if (auto c = a.patch_ <=> b.patch_; c != 0)
        return c;
    // A pre-release sorts below its release.
    if (a.preRelease_.empty() || b.preRelease_.empty())
        return b.preRelease_.size() == a.preRelease_.size() ? std::strong_ordering::equal
               : a.preRelease_.empty()                      ? std::strong_ordering::greater
                                                            : std::strong_ordering::less;
    // Both sides have pre-release parts here; the first differing pair decides.
    for (size_t i = 0; i < a.preRelease_.size() && i < b.preRelease_.size(); ++i)
    {
        const auto& x = a.preRelease_[i];
        const auto& y = b.preRelease_[i];
        bool xNumeric = IsDigits(x), yNumeric = IsDigits(y);
        if (xNumeric && yNumeric)
        {
            // Compare as numbers of any length: shorter (without leading zeros) is smaller.
            auto strip = [](const std::string& s) { return std::string_view(s).substr(std::min(s.find_first_not_of('0'), s.size())); };
            // "rc.9" sorts below "rc.10" because "9" is shorter than "10"; at equal length, text
            // order is number order. A part of zeros only strips to empty, the smallest value.
            auto xs = strip(x), ys = strip(y);
            if (xs.size() != ys.size())
                return xs.size() <=> ys.size();
            if (auto c = xs.compare(ys); c != 0)
                return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
            continue;
        }
        // A numeric part sorts below a textual one, so "1.0.0-1" comes before "1.0.0-alpha".
        if (xNumeric != yNumeric)
            return xNumeric ? std::strong_ordering::less : std::strong_ordering::greater;
        if (auto c = x.compare(y); c != 0)
            return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // All shared parts are equal, so the longer list is greater: "alpha" comes before "alpha.1".
    return a.preRelease_.size() <=> b.preRelease_.size();
}

} // namespace QuillGames::Database
