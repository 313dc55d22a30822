#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Cretavale::Digsite
{

// A block of the dig grid: its kind, its hardness (damage stages left) with one mesh per stage, and the cover and
// prop it shows on the surface (instantiated as its children when it starts). Breaking it raises
// onBlockDestroyed.
class DiggingBlock final : public engine::Behaviour
{
public:
    std::string kindId;
    int32_t hardness = 1;
    std::vector<std::shared_ptr<engine::Mesh>> stageMeshes; // stage 0 untouched
    std::string cover;                                      // template names, empty for none
    std::string prop;
    engine::Event<DiggingBlock*> onBlockDestroyed;

    // Shows the mesh of a damage stage (clamped to the stages there are).
    void ShowStage(int32_t stage);
    int32_t Stage() const { return stage_; }
    engine::GameObject* CoverObject() const { return coverObject_; }
    engine::GameObject* PropObject() const { return propObject_; }
    // Instantiates the cover and prop now rather than at the first frame (a scene that is drawn at once).
    void ShowSurface();

protected:
    void Start() override;

private:
    int32_t stage_ = 0;
    bool surfaceShown_ = false;
    engine::GameObject* coverObject_ = nullptr;
    engine::GameObject* propObject_ = nullptr;
};

} // namespace Cretavale::Digsite
