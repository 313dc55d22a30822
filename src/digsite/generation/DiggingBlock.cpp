#include "digsite/generation/DiggingBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>

namespace Cretavale::Digsite
{

void DiggingBlock::ShowStage(int32_t stage)
{
    if (stageMeshes.empty())
        return;
    stage_ = std::clamp(stage, 0, static_cast<int32_t>(stageMeshes.size()) - 1);
    if (auto* filter = GetComponent<engine::MeshFilter>())
        filter->SetSharedMesh(stageMeshes[stage_]);
}

void DiggingBlock::Start()
{
    ShowSurface();
}

void DiggingBlock::ShowSurface()
{
    if (surfaceShown_)
        return;
    surfaceShown_ = true;
    if (!cover.empty())
        coverObject_ = engine::Prefabs::Instantiate(cover, &gameObject());
    if (!prop.empty())
        propObject_ = engine::Prefabs::Instantiate(prop, &gameObject());
}

} // namespace Cretavale::Digsite
