#include "engine/assets/JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{
namespace
{
// Deeper documents go to nlohmann's parser, which keeps its own stack: this one recurses.
constexpr int MaxDepth = 200;

// A recursive-descent reader that gives up (returns false) on anything it is not sure to read exactly as
// nlohmann's parser does; the caller then parses the text with that parser.
template <class Json> class FastReader
{
public:
    FastReader(std::string_view text, bool uniqueTopLevelKeys)
        : at_(text.data()), end_(text.data() + text.size()), uniqueTopLevelKeys_(uniqueTopLevelKeys)
    {
    }

    bool Document(Json& out)
    {
        // nlohmann skips a UTF-8 byte order mark.
        if (end_ - at_ >= 3 && static_cast<unsigned char>(at_[0]) == 0xEF &&
            static_cast<unsigned char>(at_[1]) == 0xBB && static_cast<unsigned char>(at_[2]) == 0xBF)
            at_ += 3;
        SkipSpace();
        if (!Value(out, 0))
            return false;
        SkipSpace();
        return at_ == end_;
    }

private:
    const char* at_;
    const char* end_;
    bool uniqueTopLevelKeys_;

    // Whitespace, and the characters a string holds as they are (no quote, backslash, control or non-ASCII byte).
    static constexpr std::array<bool, 256> SpaceCharacters = []
    {
        std::array<bool, 256> table{};
        table[' '] = table['\n'] = table['\r'] = table['\t'] = true;
        return table;
    }();
    static constexpr std::array<bool, 256> PlainCharacters = []
    {
        std::array<bool, 256> table{};
        for (int c = 0x20; c < 0x80; ++c)
            table[c] = c != '"' && c != '\\';
        return table;
    }();

    void SkipSpace()
    {
        while (true)
        {
            // The shipped files are indented: runs of spaces go eight at a time.
            while (end_ - at_ >= 8)
            {
                uint64_t word = 0;
                std::memcpy(&word, at_, sizeof word);
                if (word != 0x2020202020202020ull)
                    break;
                at_ += 8;
            }
            if (at_ == end_ || !SpaceCharacters[static_cast<unsigned char>(*at_)])
                return;
            ++at_;
        }
    }

    bool Literal(std::string_view word)
    {
        if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    bool Value(Json& out, int depth)
    {
        if (at_ == end_)
            return false;
        switch (*at_)
        {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"':
        {
            std::string text;
            if (!String(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            out = true;
            return Literal("true");
        case 'f':
            out = false;
            return Literal("false");
        case 'n':
            out = nullptr;
            return Literal("null");
        default:
            return Number(out);
        }
    }

    static constexpr bool Ordered = !std::is_same_v<typename Json::object_t, nlohmann::json::object_t>;

    bool Object(Json& out, int depth)
    {
        if (depth > MaxDepth)
            return false;
        ++at_; // '{'
        out = Json::object();
        auto& members = out.template get_ref<typename Json::object_t&>();
        SkipSpace();
        if (at_ < end_ && *at_ == '}')
        {
            ++at_;
            return true;
        }
        if constexpr (Ordered)
            return OrderedMembers(members, depth);
        else
        {
            std::string key;
            while (true)
            {
                if (!Key(key))
                    return false;
                // A repeated key keeps its last value, as nlohmann's parser does; a caller that sees repeated
                // top-level keys itself asks to be told instead.
                if (depth == 1 && uniqueTopLevelKeys_ && members.find(key) != members.end())
                    return false;
                Json& slot = members.try_emplace(std::move(key)).first->second;
                if (!Value(slot, depth))
                    return false;
                if (const After after = AfterItem('}'); after != After::More)
                    return after == After::Closed;
            }
        }
    }

    // `"key" :` and the space after it; `key` is overwritten.
    bool Key(std::string& key)
    {
        if (at_ == end_ || *at_ != '"')
            return false;
        key.clear();
        if (!String(key))
            return false;
        SkipSpace();
        if (at_ == end_ || *at_ != ':')
            return false;
        ++at_;
        SkipSpace();
        return true;
    }

    // An ordered object is a list of members whose keys are const: finding each key by a walk over the list and
    // growing it one member at a time (which copies every member, subtrees and all, since a member with a const
    // key cannot be moved) made large objects cost their size squared. The members are read into a plain list
    // first, then checked for repeats once and moved over in one go.
    template <class Members> bool OrderedMembers(Members& members, int depth)
    {
        std::vector<std::pair<std::string, Json>> read;
        while (true)
        {
            auto& member = read.emplace_back();
            if (!Key(member.first) || !Value(member.second, depth))
                return false;
            if (const After after = AfterItem('}'); after != After::More)
            {
                if (after != After::Closed)
                    return false;
                break;
            }
        }
        std::vector<const std::string*> keys;
        keys.reserve(read.size());
        for (const auto& member : read)
            keys.push_back(&member.first);
        std::sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
        const bool repeated =
            std::adjacent_find(keys.begin(), keys.end(), [](const std::string* a, const std::string* b)
                               { return *a == *b; }) != keys.end();
        if (repeated && depth == 1 && uniqueTopLevelKeys_)
            return false;
        members.reserve(read.size());
        for (auto& [key, value] : read)
        {
            // A repeated key keeps its last value at its first place, as nlohmann's parser does.
            if (repeated)
                members[key] = std::move(value);
            else
                members.emplace_back(std::move(key), std::move(value));
        }
        return true;
    }

    bool Array(Json& out, int depth)
    {
        if (depth > MaxDepth)
            return false;
        ++at_; // '['
        out = Json::array();
        auto& items = out.template get_ref<typename Json::array_t&>();
        SkipSpace();
        if (at_ < end_ && *at_ == ']')
        {
            ++at_;
            return true;
        }
        while (true)
        {
            // Filled in place: nothing else touches the list while its last item is read.
            items.emplace_back();
            if (!Value(items.back(), depth))
                return false;
            if (const After after = AfterItem(']'); after != After::More)
                return after == After::Closed;
        }
    }

    enum class After
    {
        More,   // a comma: another item follows
        Closed, // the object's or list's closing character
        Bad,
    };

    // What follows an object's member or a list's item.
    After AfterItem(char close)
    {
        SkipSpace();
        if (at_ == end_)
            return After::Bad;
        if (*at_ == ',')
        {
            ++at_;
            SkipSpace();
            return After::More;
        }
        if (*at_ != close)
            return After::Bad;
        ++at_;
        return After::Closed;
    }

    static int Hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool Code(uint32_t& code)
    {
        if (end_ - at_ < 4)
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i)
        {
            int digit = Hex(at_[i]);
            if (digit < 0)
                return false;
            code = code * 16 + static_cast<uint32_t>(digit);
        }
        at_ += 4;
        return true;
    }

    static void AppendUtf8(std::string& out, uint32_t code)
    {
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool Escape(std::string& out)
    {
        ++at_; // '\\'
        if (at_ == end_)
            return false;
        char c = *at_++;
        switch (c)
        {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
        {
            uint32_t code = 0;
            if (!Code(code))
                return false;
            if (code >= 0xDC00 && code <= 0xDFFF)
                return false; // a low surrogate alone
            if (code >= 0xD800 && code <= 0xDBFF)
            {
                uint32_t low = 0;
                if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
                    return false;
                at_ += 2;
                if (!Code(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, code);
            return true;
        }
        default:
            return false;
        }
    }

    static bool Continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

    // One well-formed UTF-8 sequence starting at a byte of 0x80 or more (the ranges nlohmann's lexer accepts).
    bool MultiByte(std::string& out)
    {
        auto byte = [this](int i) { return static_cast<unsigned char>(at_[i]); };
        unsigned char lead = byte(0);
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
            return false;
        if (end_ - at_ < length || byte(1) < low || byte(1) > high)
            return false;
        for (int i = 2; i < length; ++i)
            if (!Continuation(byte(i)))
                return false;
        out.append(at_, static_cast<size_t>(length));
        at_ += length;
        return true;
    }

    bool String(std::string& out)
    {
        ++at_; // '"'
        while (true)
        {
            const char* run = at_;
            while (at_ < end_ && PlainCharacters[static_cast<unsigned char>(*at_)])
                ++at_;
            out.append(run, static_cast<size_t>(at_ - run));
            if (at_ == end_)
                return false;
            auto c = static_cast<unsigned char>(*at_);
            if (c == '"')
            {
                ++at_;
                return true;
            }
            if (c == '\\')
            {
                if (!Escape(out))
                    return false;
            }
            else if (c < 0x20)
                return false; // a control character must be escaped
            else if (!MultiByte(out))
                return false;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? : an integer without sign reads as unsigned, with a minus
    // as signed, and one out of their range, or any fraction or exponent, as a double.
    bool Number(Json& out)
    {
        const char* start = at_;
        bool negative = false;
        if (at_ < end_ && *at_ == '-')
        {
            negative = true;
            ++at_;
        }
        if (at_ == end_ || !Digit(*at_))
            return false;
        if (*at_ == '0')
            ++at_;
        else
            while (at_ < end_ && Digit(*at_))
                ++at_;
        bool integer = true;
        if (at_ < end_ && *at_ == '.')
        {
            integer = false;
            ++at_;
            if (at_ == end_ || !Digit(*at_))
                return false;
            while (at_ < end_ && Digit(*at_))
                ++at_;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E'))
        {
            integer = false;
            ++at_;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-'))
                ++at_;
            if (at_ == end_ || !Digit(*at_))
                return false;
            while (at_ < end_ && Digit(*at_))
                ++at_;
        }
        if (integer)
        {
            if (negative)
            {
                int64_t value = 0;
                auto [end, error] = std::from_chars(start, at_, value);
                if (error == std::errc() && end == at_)
                {
                    out = value;
                    return true;
                }
            }
            else
            {
                uint64_t value = 0;
                auto [end, error] = std::from_chars(start, at_, value);
                if (error == std::errc() && end == at_)
                {
                    out = value;
                    return true;
                }
            }
        }
        // Correctly rounded, as strtod is; a value out of a double's range (which nlohmann reads as an error,
        // or as a denormal or zero) goes to nlohmann's parser.
        double value = 0;
        auto [end, error] = std::from_chars(start, at_, value);
        if (error != std::errc() || end != at_)
            return false;
        out = value;
        return true;
    }
};
} // namespace

bool TryParseJson(std::string_view text, nlohmann::json& out)
{
    return FastReader<nlohmann::json>(text, false).Document(out);
}

bool TryParseJson(std::string_view text, nlohmann::ordered_json& out, bool uniqueTopLevelKeys)
{
    return FastReader<nlohmann::ordered_json>(text, uniqueTopLevelKeys).Document(out);
}

nlohmann::json ParseJson(std::string_view text)
{
    nlohmann::json tree;
    if (TryParseJson(text, tree))
        return tree;
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

} // namespace engine
