/*
 * Keeps the active colliders in two parallel arrays and casts rays against them in two passes. A
 * query calls Prepare, which refreshes the entries its frame rule asks for, then Cast filters by
 * layer and padded world box and hands the survivors to RaycastSynced. The Nearest or All functor
 * collects the hits and sets how far the search still reaches. Index i in colliders_ and entries_
 * names the same collider, whose listIndex_ is i.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine
{

PhysicsWorld& PhysicsWorld::Current() { return Part<PhysicsWorld>(); }

void PhysicsWorld::Add(Collider* collider)
{
    // A listIndex_ of -1 means not in the list, so a second Add changes nothing.
    if (collider->listIndex_ != static_cast<size_t>(-1))
        return;
    collider->listIndex_ = colliders_.size();
    colliders_.push_back(collider);
    entries_.push_back(Entry{{0, 0, 0}, {0, 0, 0}, 0, false});
    pendingNew_ = true;
}

void PhysicsWorld::Remove(Collider* collider)
{
    const size_t index = collider->listIndex_;
    if (index >= colliders_.size() || colliders_[index] != collider)
        return;
    // The last element fills the gap, so removal takes constant time but changes the order.
    // listIndex_ is reset at the end because the removed collider may itself be the last element.
    colliders_[index] = colliders_.back();
    entries_[index] = entries_.back();
    colliders_[index]->listIndex_ = index;
    colliders_.pop_back();
    entries_.pop_back();
    collider->listIndex_ = static_cast<size_t>(-1);
}

void PhysicsWorld::SyncEntry(size_t index)
{
    const Collider* collider = colliders_[index];
    const Bounds& box = collider->Sync().worldBounds;
    Entry& entry = entries_[index];
    // A hair wider, so a flat shape (a plane) still lets rays into its box.
    const Vector3 lo = box.min(), hi = box.max();
    constexpr float pad = 1e-4f;
    entry.lo[0] = lo.x - pad;
    entry.lo[1] = lo.y - pad;
    entry.lo[2] = lo.z - pad;
    entry.hi[0] = hi.x + pad;
    entry.hi[1] = hi.y + pad;
    entry.hi[2] = hi.z + pad;
    // Layer 3 gives the value 8; a layer change shows only after the next sync.
    entry.layerBit = 1u << collider->gameObject().layer();
    entry.synced = true;
}

void PhysicsWorld::SyncAll()
{
    TransformBatch batch;
    for (size_t i = 0; i < colliders_.size(); ++i)
        SyncEntry(i);
    pendingNew_ = false;
    Engine* engine = Engine::TryCurrent();
    syncedFrame_ = engine ? engine->TimeData().frameCount : -1;
}

void PhysicsWorld::Prepare(bool autoSync)
{
    Engine* engine = Engine::TryCurrent();
    const int64_t frame = engine ? engine->TimeData().frameCount : -1;
    // Without an engine the frame is -1, so every query syncs everything. SyncTransforms also
    // records the frame, so a following query in that frame syncs only newly added colliders,
    // unless autoSync is on.
    if (autoSync || frame < 0 || frame != syncedFrame_)
    {
        SyncAll();
        return;
    }
    if (pendingNew_)
    {
        TransformBatch batch;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].synced)
                SyncEntry(i);
        pendingNew_ = false;
    }
}

void Physics::SyncTransforms()
{
    PhysicsWorld::Current().SyncAll();
}

namespace
{
// The first pass over the dense boxes, then the exact test of the colliders whose box the ray enters.
template <class OnHit> void Cast(const Ray& ray, float maxDistance, int32_t layerMask, OnHit&& onHit)
{
    // Written this way round, the test also turns away NaN.
    if (!(maxDistance >= 0))
        return;
    PhysicsWorld& world = PhysicsWorld::Current();
    world.Prepare(Physics::autoSyncTransforms);
    const auto mask = static_cast<uint32_t>(layerMask);
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    float inv[3];
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    for (int a = 0; a < 3; ++a)
        inv[a] = std::abs(d[a]) > 1e-12f ? 1.0f / d[a] : (d[a] >= 0 ? INFINITY : -INFINITY);
    const auto& entries = world.entries();
    const auto& colliders = world.colliders();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const PhysicsWorld::Entry& e = entries[i];
        if (!(e.layerBit & mask))
            continue;
        float enter = 0, exit = onHit.Limit(maxDistance);
        bool miss = false;
        for (int a = 0; a < 3 && !miss; ++a)
        {
            if (inv[a] == INFINITY || inv[a] == -INFINITY)
            {
                // The ray runs parallel to this pair of faces, so it only has to start between
                // them; multiplying by infinity could give NaN.
                miss = o[a] < e.lo[a] || o[a] > e.hi[a];
                continue;
            }
            // Origin 10, direction -2 and faces at 2 and 4 give t0 = 4 and t1 = 3, swapped so that
            // the entry comes first.
            float t0 = (e.lo[a] - o[a]) * inv[a], t1 = (e.hi[a] - o[a]) * inv[a];
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
            miss = enter > exit;
        }
        if (miss)
            continue;
        // Nearest lowers the limit to its best distance, so after a hit at 5 the boxes entered
        // beyond 5 are skipped above.
        if (auto hit = colliders[i]->RaycastSynced(ray, onHit.Limit(maxDistance)))
            onHit(*hit);
    }
}

struct Nearest
{
    std::optional<RaycastHit> best;
    float Limit(float maxDistance) const { return best ? best->distance : maxDistance; }
    void operator()(const RaycastHit& hit)
    {
        // On equal distances the collider earlier in the list stays.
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
