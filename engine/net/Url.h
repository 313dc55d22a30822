#pragma once

#include <string>
#include <string_view>

namespace engine
{

// Text made safe for one value of a URL's query or a mailto link: letters, digits and "-_.~" stay, every other
// byte (a space, "&", "=", "+", each byte of a UTF-8 character) becomes %XX.
std::string QueryEscape(std::string_view text);

} // namespace engine
