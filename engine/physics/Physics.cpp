#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>

namespace engine
{

PhysicsWorld& PhysicsWorld::Current()
{
    static uint64_t run = 0;
    static std::unique_ptr<PhysicsWorld> current;
    const Engine* engine = Engine::TryCurrent();
    uint64_t now = engine ? engine->RunId() : 0;
    if (!current || run != now)
    {
        current = std::make_unique<PhysicsWorld>();
        run = now;
    }
    return *current;
}

namespace
{
template <class OnHit> void Cast(const Ray& ray, float maxDistance, int32_t layerMask, OnHit&& onHit)
{
    if (!(maxDistance >= 0))
        return;
    TransformBatch batch;
    const LayerMask mask(layerMask);
    for (Collider* collider : PhysicsWorld::Current().colliders.items())
    {
        if (!mask.Contains(collider->gameObject().layer()))
            continue;
        if (auto hit = collider->Raycast(ray, onHit.Limit(maxDistance)))
            onHit(*hit);
    }
}

struct Nearest
{
    std::optional<RaycastHit> best;
    float Limit(float maxDistance) const { return best ? best->distance : maxDistance; }
    void operator()(const RaycastHit& hit)
    {
        if (!best || hit.distance < best->distance)
            best = hit;
    }
};

struct All
{
    std::vector<RaycastHit> hits;
    float Limit(float maxDistance) const { return maxDistance; }
    void operator()(const RaycastHit& hit) { hits.push_back(hit); }
};
} // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask)
{
    Nearest nearest;
    Cast(ray, maxDistance, layerMask, nearest);
    return nearest.best;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask)
{
    auto found = Raycast(ray, maxDistance, layerMask);
    if (found)
        hit = *found;
    return found.has_value();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask)
{
    All all;
    Cast(ray, maxDistance, layerMask, all);
    std::stable_sort(all.hits.begin(), all.hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return all.hits;
}

} // namespace engine
