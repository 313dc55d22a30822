#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "museum/grid/MuseumSeams.h"

#include <cstdint>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Text;
}

namespace Cretavale::Museum
{

// The badge over a museum object with the decoration points it brings, in its category's colour.
class DecorationPointsObjectIndicator final : public engine::Behaviour
{
public:
    static constexpr engine::Color StarColor{0.81f, 0.54f, 0.01f, 1};
    static constexpr engine::Color NatureColor{0, 0.60f, 0.21f, 1};
    static constexpr engine::Color FurnitureColor{0, 0.55f, 0.96f, 1};
    static constexpr engine::Color ExpositionColor{1, 0.28f, 0.26f, 1};
    static constexpr engine::Color OtherColor{0, 0, 0, 1};

    engine::ui::Text* amountText = nullptr;

    static engine::Color ColorOf(DecorationPointCategory category);
    // Builds the hidden badge over an object `height` cells tall.
    static DecorationPointsObjectIndicator* Create(engine::GameObject& object, int height);

    void Show(DecorationPointCategory category, int32_t amount);
    void Hide();
    bool IsShown() const;
};

} // namespace Cretavale::Museum
