#pragma once

#include "engine/assets/AssetReference.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Cretavale::Expedition
{

// One bone of a dinosaur, as a digsite buries it. Its name is the bone's part name in the inventory and the
// name of its mesh in the dinosaur's skeleton model.
struct DigsiteFossilConfig
{
    int32_t DinoId = 0; // set by Init from the dinosaur that lists the bone
    std::string name;
    std::string nameLocaleKey;        // the bone's display name
    engine::AssetReference PrefabRef; // the bone's model template; empty: built from the skeleton layout

    const std::string& Name() const { return name; }
    void Init(int32_t dinoId) { DinoId = dinoId; }
};

// {"name", "nameLocaleKey"?, "PrefabRef"?}; a bone without a name throws. The rvalue one moves the strings out.
void from_json(const nlohmann::json& json, DigsiteFossilConfig& config);
void from_json(nlohmann::json&& json, DigsiteFossilConfig& config);

} // namespace Cretavale::Expedition
