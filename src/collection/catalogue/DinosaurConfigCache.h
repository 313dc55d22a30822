#pragma once

#include "collection/catalogue/DinossaurConfig.h"
#include "framework/configs-cache/ConfigsCache.h"

#include <memory>

namespace Cretavale::Catalogue
{

// Every dinosaur configuration asset (label "DinossaurConfig"), keyed by the dinosaur's id. The start builds it
// first among the configuration caches and registers it under its own type; the inventory's data migration
// builds one of its own for the names and releases it again.
class DinosaurConfigCache final : public Utility::ConfigsCache<int32_t, DinossaurConfig>
{
public:
    // Loads every dinosaur asset and returns the filled cache.
    static engine::Task<std::shared_ptr<DinosaurConfigCache>> Create() { return CreateCache<DinosaurConfigCache>(); }
};

} // namespace Cretavale::Catalogue
