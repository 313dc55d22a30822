#pragma once

#include <string_view>
#include <vector>

namespace engine
{

class GameObject;
class Renderer;

// The renderers below `root` (itself included, inactive ones too, hierarchy order) whose mesh is named
// `name`: the parts of a segmented model, such as the bones of a skeleton.
std::vector<Renderer*> FindParts(const GameObject& root, std::string_view name);
// The first such renderer, or null.
Renderer* FindPart(const GameObject& root, std::string_view name);

} // namespace engine
