/*
 * Measures bracket nesting in one pass with a counter, so deep input cannot exhaust the stack.
 */
#include "sdk/common/JsonDepth.h"

namespace sdk
{

size_t JsonNestingDepth(std::string_view text, size_t limit)
{
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (inString)
        {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > deepest)
                deepest = depth;
            // With limit 2, "[[[[" returns 3 at the third bracket.
            if (deepest > limit)
                return deepest;
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

} // namespace sdk
