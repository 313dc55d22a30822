#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine
{

class Collider;

// The colliders of the running engine that are active and enabled in a loaded scene, with their world boxes
// and layers in one dense array for the raycasts' first pass. Shapes are brought up to date (Sync) at the
// first query of each frame, and for colliders added since at every query: transforms, shapes and layers as
// they stand when a frame's touches are handled. A collider moved later in the same frame is seen where it
// was until the next frame, unless Physics::SyncTransforms runs (or autoSyncTransforms is on), as on the
// device engine.
class PhysicsWorld
{
public:
    static PhysicsWorld& Current();

    struct Entry
    {
        float lo[3];
        float hi[3];
        uint32_t layerBit;
        bool synced;
    };

    void Add(Collider* collider);
    void Remove(Collider* collider);
    const std::vector<Collider*>& colliders() const { return colliders_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // Every shape now.
    void SyncAll();
    // What a query needs first: everything once a frame (or always with autoSync), else the new ones.
    void Prepare(bool autoSync);

private:
    void SyncEntry(size_t index);

    std::vector<Collider*> colliders_;
    std::vector<Entry> entries_;
    bool pendingNew_ = false;
    int64_t syncedFrame_ = -1;
};

} // namespace engine
