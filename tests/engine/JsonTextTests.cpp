/*
 * Holds the engine's JSON reader to the behaviour of nlohmann's parser, using that parser's output
 * as the expected value. Plain trees are compared by a recursive walk that is stricter than the
 * library's own equality, and ordered trees by their dumped text, which also shows member order.
 * The inputs are hand-picked edge cases, very deep nesting and the JSON files in the assets
 * folder. Refused text counts as a result too: both readers have to refuse it.
 */
#include "engine/assets/JsonText.h"
#include "engine/core/FileSystem.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The same tree down to the kind of every number (nlohmann's == sees 1 and 1u, and 0.0 and -0.0, as equal).
testing::AssertionResult SameTree(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "$")
{
    // The kinds are compared before any value, so a signed 1 against an unsigned 1 already fails
    // here.
    if (a.type() != b.type())
        return testing::AssertionFailure() << at << ": " << a.type_name() << " against " << b.type_name();
    switch (a.type())
    {
    case nlohmann::json::value_t::object:
    {
        // With equal sizes, finding each of a's keys in b proves that the key sets are the same,
        // so b needs no walk of its own.
        if (a.size() != b.size())
            return testing::AssertionFailure() << at << ": " << a.size() << " members against " << b.size();
        for (auto it = a.begin(); it != a.end(); ++it)
        {
            if (!b.contains(it.key()))
                return testing::AssertionFailure() << at << ": no member " << it.key();
            // The path grows with each level, so a mismatch is reported by place, such as
            // $.a[2].x.
            if (auto same = SameTree(it.value(), b.at(it.key()), at + "." + it.key()); !same)
                return same;
        }
        return testing::AssertionSuccess();
    }
    case nlohmann::json::value_t::array:
    {
        if (a.size() != b.size())
            return testing::AssertionFailure() << at << ": " << a.size() << " items against " << b.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (auto same = SameTree(a[i], b[i], at + "[" + std::to_string(i) + "]"); !same)
                return same;
        return testing::AssertionSuccess();
    }
    case nlohmann::json::value_t::number_float:
        // The sign bit separates 0.0 from -0.0, which compare as equal. NaN never equals itself,
        // so two NaNs are accepted through a != a && b != b.
        if (std::signbit(a.get<double>()) != std::signbit(b.get<double>()) || !(a == b || (a != a && b != b)))
            return testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
        return testing::AssertionSuccess();
    // Strings, booleans, null and integers are compared by value. Two refused texts also land
    // here, as both are of the discarded kind.
    default:
        if (a != b)
            return testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
        return testing::AssertionSuccess();
    }
}

// The last argument turns exceptions off, so refused text comes back as a discarded value that can
// be compared like any other result.
nlohmann::json Reference(std::string_view text)
{
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}
} // namespace

TEST(JsonTextTest, ReadsEveryCaseToTheTreeNlohmannsParserGives)
{
    // Several numbers sit on either side of a limit: 18446744073709551615 is the largest unsigned
    // 64-bit value and the next one up has to become a float, just as -9223372036854775808 is the
    // smallest signed value and the next one down does. The entry built with an explicit length of
    // 4 keeps its trailing NUL byte, which a plain literal would lose.
    const std::vector<std::string> cases = {
        // numbers: unsigned, signed, out of 64 bits, fractions, exponents, signed zero, tiny and huge
        "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
        "-9223372036854775809", "0.5", "-0.0", "1e3", "1E+3", "1e-3", "2.5e10", "123456789012345678901234567890",
        "0.1", "3.141592653589793", "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072014e-308",
        // numbers nlohmann refuses
        "01", "-", "1.", ".5", "1e", "+1", "-a", "1.e5", "NaN", "Infinity",
        // strings: escapes, surrogates, UTF-8 of every length, control characters, broken sequences
        R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u20ac")", R"("\ud83e\udd95")", R"("\u0000")",
        R"("\ud83e")", R"("\udd95")", R"("\ud83e\u0041")", R"("\x")", R"("\u12G4")", "\"caf\xc3\xa9 \xe2\x82\xac "
        "\xf0\x9f\xa6\x95\"", "\"\x7f\"", "\"a\tb\"", "\"a\nb\"", "\"\xc3\"", "\"\xc0\xaf\"", "\"\xe0\x80\xaf\"",
        "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\x80\"", "\"unterminated",
        // structure
        "{}", "[]", " { \"a\" : [ 1 , 2 , { } , [ ] ] , \"b\" : null }\n", R"({"a":1,"a":2})",
        R"({"a":{"x":1},"a":[2]})", R"({"b":1,"a":2,"c":3})", R"([true,false,null])", "\xef\xbb\xbf{\"bom\":1}",
        "\xef\xbb{}", "{\"a\":1,}", "[1,]", "[1 2]", "{\"a\" 1}", "{a:1}", "truex", "nul", "[", "{", "", "   ",
        "1 2", "{} x", std::string("[1]\0", 4), "// comment\n1", "{\"k\":\"v\"}\t\r\n ",
    };
    for (const auto& text : cases)
        EXPECT_TRUE(SameTree(engine::ParseJson(text), Reference(text))) << "for " << text;
}

TEST(JsonTextTest, DeepNestingIsReadAsNlohmannsParserReadsIt)
{
    for (size_t depth : {199u, 200u, 201u, 5000u})
    {
        // A depth of 3 would give [[[1]]].
        std::string text = std::string(depth, '[') + "1" + std::string(depth, ']');
        // Walked without recursion: a tree this deep would overflow a recursive comparison's stack.
        const nlohmann::json tree = engine::ParseJson(text);
        const nlohmann::json* at = &tree;
        size_t levels = 0;
        // Steps into the sole element of each array until it meets something else, so levels ends
        // up as the number of brackets that were really read.
        while (at->is_array() && at->size() == 1)
        {
            at = &(*at)[0];
            ++levels;
        }
        EXPECT_EQ(levels, depth);
        // The walk has reached the innermost value, so this comparison does not recurse. It
        // expects an unsigned 1 because nlohmann stores integers without a minus sign as unsigned.
        EXPECT_TRUE(SameTree(*at, nlohmann::json(1u))) << depth << " levels";
        std::string open = std::string(depth, '[');
        // The same opening brackets without their closing ones have to be refused at each of these
        // depths.
        EXPECT_TRUE(engine::ParseJson(open).is_discarded()) << depth << " levels left open";
    }
}

TEST(JsonTextTest, EveryShippedJsonFileReadsToTheSameTree)
{
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CRETAVALE_ASSETS_DIR))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        auto text = engine::FileSystem::ReadFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        auto tree = engine::ParseJson(*text);
        // Checked separately, because the comparison alone would not tell a file that both parsers
        // refuse from one that both read.
        EXPECT_FALSE(tree.is_discarded()) << entry.path();
        EXPECT_TRUE(SameTree(tree, Reference(*text))) << entry.path();
        ++files;
    }
    // Keeps the test from passing on an empty folder, where the loop would compare nothing.
    EXPECT_GT(files, 100u);
}

TEST(JsonTextTest, OrderedTreesKeepDocumentOrderAndRepeatedKeysAsNlohmannsParserDoes)
{
    // With a repeated key the last value wins but the first position stays: {"b":1,"a":2,"b":3}
    // reads as {"b":3,"a":2}.
    const std::vector<std::string> cases = {
        R"({"b":1,"a":2,"c":3})", R"({"b":1,"a":2,"b":3})", R"({"a":{"y":1,"x":2,"y":3},"b":[{"z":1,"z":[2]}]})",
        R"({"a":1,"a":2,"a":3,"b":4})", R"({"k":{},"j":[],"i":{"h":null}})", R"({"a":1,})", R"({"a":1 "b":2})",
    };
    for (const auto& text : cases)
    {
        nlohmann::ordered_json fast;
        const auto reference = nlohmann::ordered_json::parse(text, nullptr, false);
        // For refused text only the return value is compared; the output tree is not looked at.
        if (reference.is_discarded())
        {
            EXPECT_FALSE(engine::TryParseJson(text, fast)) << "for " << text;
            continue;
        }
        ASSERT_TRUE(engine::TryParseJson(text, fast)) << "for " << text;
        // The dumped text lists members in stored order, so a difference in order fails as well as
        // a difference in value.
        EXPECT_EQ(fast.dump(), reference.dump()) << "for " << text;
    }
    // Asked for unique top-level keys, a repeat there gives up; one further down does not.
    nlohmann::ordered_json tree;
    EXPECT_FALSE(engine::TryParseJson(R"({"a":1,"b":2,"a":3})", tree, true));
    // The repeated x lies one level down, so the reading succeeds and keeps the later value.
    ASSERT_TRUE(engine::TryParseJson(R"({"a":{"x":1,"x":2},"b":2})", tree, true));
    EXPECT_EQ(tree.dump(), R"({"a":{"x":2},"b":2})");
    // Every shipped file, in order.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CRETAVALE_ASSETS_DIR))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        auto text = engine::FileSystem::ReadFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        nlohmann::ordered_json fast;
        ASSERT_TRUE(engine::TryParseJson(*text, fast)) << entry.path();
        // This parse call has exceptions left on, so a file the reference refuses fails the test
        // instead of being compared.
        EXPECT_EQ(fast.dump(), nlohmann::ordered_json::parse(*text).dump()) << entry.path();
    }
}
