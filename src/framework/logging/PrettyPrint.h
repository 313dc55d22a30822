#pragma once

#include <string>
#include <string_view>

namespace QuillGames::Toolbox::PrettyPrint
{

// Rich-text colour and emphasis tags for log texts. Safe from any thread.
class PrettyPrint
{
public:
    static std::string Red(std::string_view s) { return Hex(s, "FF0000"); }
    static std::string Green(std::string_view s) { return Hex(s, "00FF00"); }
    static std::string Blue(std::string_view s) { return Hex(s, "0000FF"); }
    static std::string Yellow(std::string_view s) { return Hex(s, "FFEB04"); }
    static std::string Cyan(std::string_view s) { return Hex(s, "00FFFF"); }
    static std::string Magenta(std::string_view s) { return Hex(s, "FF00FF"); }
    static std::string White(std::string_view s) { return Hex(s, "FFFFFF"); }
    static std::string Orange(std::string_view s) { return Paint(s, std::string_view("#ffa500ff")); }
    static std::string Bold(std::string_view s);
    static std::string Italic(std::string_view s);

    // A colour text such as "#ffa500ff" or "red".
    static std::string Paint(std::string_view s, std::string_view color);
    // Channels clamped to 0..1, written as six upper-case hexadecimal digits; alpha is not written.
    static std::string Paint(std::string_view s, float r, float g, float b);
    template <class Color>
        requires requires(const Color& c) {
            c.r;
            c.g;
            c.b;
        }
    static std::string Paint(std::string_view s, const Color& color)
    {
        return Paint(s, static_cast<float>(color.r), static_cast<float>(color.g), static_cast<float>(color.b));
    }

    static std::string ColorHex(float r, float g, float b);

private:
    static std::string Hex(std::string_view s, std::string_view digits);
};

} // namespace QuillGames::Toolbox::PrettyPrint
