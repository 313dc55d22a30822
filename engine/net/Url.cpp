/*
 * Percent-encodes text byte by byte, independent of the locale.
 */
#include "engine/net/Url.h"

namespace engine
{

std::string QueryEscape(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            // c is unsigned, so byte 0xC3 gives the indexes 12 and 3, hence %C3, and never a
            // negative index.
            out += Hex[c >> 4];
            out += Hex[c & 0xF];
        }
    }
    return out;
}

} // namespace engine
