/*
 * Checks how version text is read and how versions compare. One test runs a table of texts through
 * TryParse and ToString, and for the refused ones through Parse as well. The other walks an
 * ascending chain and compares its neighbours, then checks two equalities.
 */
#include "database/SemanticVersion.h"

#include <gtest/gtest.h>

using QuillGames::Database::SemanticVersion;

TEST(SemanticVersion, ParsesLenientlyAndRefusesWhatIsNoVersion)
{
    struct Case
    {
        const char* text;
        // The normalised text ToString must give: "1.8" is filled up to "1.8.0", and "01.002"
        // loses its zeros and becomes "1.2.0".
        const char* parsed; // null: an error
    };
    const Case cases[] = {
        {"1.8", "1.8.0"},           {"1", "1.0.0"},         {"0", "0.0.0"},           {"1.21.3", "1.21.3"},
        {" v2.1 ", "2.1.0"},        {"1.0.0-beta.2", "1.0.0-beta.2"}, {"1.2.3+build.7", "1.2.3+build.7"},
        {"01.002", "1.2.0"},        {"", nullptr},          {"version one", nullptr}, {"1.2.3.4", nullptr},
        {"1..2", nullptr},          {"1.", nullptr},        {"1.2-", nullptr},        {"-1.2", nullptr},
        {"99999999999.0", nullptr}, {"1.2.3-be ta", nullptr},
    };
    for (const auto& c : cases)
    {
        auto version = SemanticVersion::TryParse(c.text);
        if (c.parsed)
        {
            // An assertion, because the next line dereferences the result; a failure here ends the
            // test and leaves the later cases unrun.
            ASSERT_TRUE(version) << c.text;
            EXPECT_EQ(version->ToString(), c.parsed) << c.text;
        }
        else
        {
            EXPECT_FALSE(version) << c.text;
            // The same text must fail both ways: an empty result from TryParse, an exception from
            // Parse.
            EXPECT_THROW(SemanticVersion::Parse(c.text), std::invalid_argument) << c.text;
        }
    }
}

TEST(SemanticVersion, OrdersNumericallyAndPreReleasesBelowTheirRelease)
{
    // Strictly ascending. Comparing as text would put "beta.11" before "beta.2" and "1.10" before
    // "1.8", so these neighbours show that numbers are compared as numbers.
    const char* chain[] = {"0.0.0",         "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                           "1.0.0-beta.2",  "1.0.0-beta.11", "1.0.0-rc.1",   "1.0.0",            "1.8",
                           "1.10",          "1.15",          "1.21",          "1.21.3",           "1.22",
                           "2"};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
    {
        EXPECT_LT(SemanticVersion::Parse(chain[i]), SemanticVersion::Parse(chain[i + 1]))
            << chain[i] << " < " << chain[i + 1];
        EXPECT_GT(SemanticVersion::Parse(chain[i + 1]), SemanticVersion::Parse(chain[i]));
    }
    EXPECT_EQ(SemanticVersion::Parse("1.8"), SemanticVersion::Parse("1.8.0"));
    EXPECT_EQ(SemanticVersion::Parse("1.8.0+a"), SemanticVersion::Parse("1.8.0+b")); // build is ignored
}
