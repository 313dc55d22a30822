#pragma once

#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace engine::ui
{

// Children left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

} // namespace engine::ui
