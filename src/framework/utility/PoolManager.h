#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/pool/ObjectPool.h"
#include "framework/Singleton.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Cretavale::Utility
{

// The application-wide pool of scene-object instances, one pool per template (an inactive template object, a
// Prefabs-built object, or an addressable template). Instances waiting in a pool are inactive. Every scene
// load, additive ones included, forgets the pools: an instance taken before it and given back after only
// gets a warning, and instances still waiting in the forgotten pools are destroyed.
class PoolManager : public QuillGames::Singleton<PoolManager>
{
public:
    // Print the pools' status in the frame after they changed.
    bool logStatus = false;
    // Where new instances go; a root of the active scene when empty.
    engine::Handle<engine::GameObject> root;

    // Creates the pool of `prefab` with `size` instances made at once; a second pool for one template is a
    // std::logic_error.
    static void WarmPool(engine::GameObject* prefab, int size);
    // An instance at position zero with no rotation, active.
    static engine::GameObject* SpawnObject(engine::GameObject* prefab);
    static engine::GameObject* SpawnObject(engine::GameObject* prefab, engine::Vector3 position,
                                           engine::Quaternion rotation);
    // Deactivates the instance and gives it back to its pool.
    static void ReleaseObject(engine::GameObject* clone);

    void warmPool(engine::GameObject* prefab, int size);
    engine::GameObject* spawnObject(engine::GameObject* prefab, engine::Vector3 position, engine::Quaternion rotation);
    void releaseObject(engine::GameObject* clone);

    size_t PoolCount() const { return templateLookup.size(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    using Pool = engine::ObjectPool<engine::Handle<engine::GameObject>>;
    struct TemplatePool
    {
        engine::Handle<engine::GameObject> prefab;
        const engine::GameObject* key = nullptr;
        std::string name;
        std::unique_ptr<Pool> pool;
    };
    struct InstanceRecord
    {
        engine::Handle<engine::GameObject> instance;
        Pool* pool = nullptr;
    };

    TemplatePool* Find(const engine::GameObject* prefab);
    TemplatePool& CreatePool(engine::GameObject* prefab, int size);
    engine::Handle<engine::GameObject> MakeInstance(const engine::Handle<engine::GameObject>& prefab);
    void DropPool(TemplatePool& entry);
    void ForgetPools();

    // In creation order, so the status lines keep theirs.
    std::vector<TemplatePool> templateLookup;
    std::unordered_map<const engine::GameObject*, InstanceRecord> instanceLookup;
    bool dirty = false;
    engine::Subscription sceneLoadedSubscription_;
};

} // namespace Cretavale::Utility
