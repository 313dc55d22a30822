/*
 * Provides one process-wide map from type to shared object, built on first use.
 */
#include "framework/GameServices.h"

namespace ServiceLocator
{

std::unordered_map<std::type_index, std::shared_ptr<void>>& GameServices::Map()
{
    static std::unordered_map<std::type_index, std::shared_ptr<void>> map;
    return map;
}

} // namespace ServiceLocator
