#pragma once

#include <string>

namespace Cretavale::Widgets
{

// The current language's text of `key`; `fallback` (the English text) when no localization runs or the key is
// missing, so a widget built before the start or in a bare test still reads.
std::string LocalizedText(const std::string& key, const std::string& fallback);

} // namespace Cretavale::Widgets
