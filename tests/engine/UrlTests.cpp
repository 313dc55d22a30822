/*
 * Checks that query escaping leaves letters, digits and "-_.~" alone and turns other bytes into
 * %XX.
 */
#include "engine/net/Url.h"

#include <gtest/gtest.h>

TEST(QueryEscape, KeepsTheUnreservedAndEscapesEveryOtherByte)
{
    struct Case
    {
        const char* text;
        const char* escaped;
    };
    // Escaping works per byte, so the two-byte UTF-8 "í" becomes %C3%AD.
    for (auto c : {Case{"", ""}, Case{"com.cretavale.game", "com.cretavale.game"}, Case{"A-z_0~9", "A-z_0~9"},
                   Case{"a b", "a%20b"}, Case{"x&y=z+1", "x%26y%3Dz%2B1"}, Case{"100%", "100%25"},
                   Case{"/?#", "%2F%3F%23"}, Case{"línea\n", "l%C3%ADnea%0A"}, Case{"\x7f\xff", "%7F%FF"}})
        EXPECT_EQ(engine::QueryEscape(c.text), c.escaped) << c.text;
}
