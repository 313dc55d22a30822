#pragma once

#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace engine::ui
{

// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace engine::ui
