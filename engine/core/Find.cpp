/*
 * Writes a type's demangled name with dots: each "::" becomes one ".", so "a::B" gives "a.B",
 * while a lone ':' is kept.
 */
#include "engine/core/Find.h"

namespace engine
{

std::string DottedTypeName(const std::type_info& type)
{
    std::string name = Demangle(type.name());
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
        {
            dotted += '.';
            ++i;
        }
        else
        {
            dotted += name[i];
        }
    }
    return dotted;
}

} // namespace engine
