#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine
{

class Scene;

// A named node of a scene: components, children, an active flag.
class GameObject : public std::enable_shared_from_this<GameObject>
{
public:
    // A new root object in the active scene.
    static GameObject* Create(std::string name);
    // A new object under a parent (a root of the active scene when parent is null).
    static GameObject* Create(std::string name, GameObject* parent);
    // A new root object in a given scene (scene builders use this).
    static GameObject* CreateIn(Scene& scene, std::string name);

    // Removal at the end of the current frame: OnDisable, then OnDestroy, children included.
    static void Destroy(GameObject* object);
    static void Destroy(Behaviour* component);
    // Moves a root object (or the root above it) into the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // A copy of `original` and everything below it, named "<name>(Clone)", under `parent` (a root of the active
    // scene when null). A template made by a Prefabs builder is rebuilt by that builder; any other object is
    // copied: names, active flags, local transforms and each component through its Clone(). The
    // clone's hooks run once it is in place. Without a parent, or with instantiateInWorldSpace, the clone
    // takes the original's world position and rotation; otherwise it keeps the original's local ones.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                                   bool instantiateInWorldSpace = false);
    // The same at a world position and rotation.
    static GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                   GameObject* parent = nullptr);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Root/Child/Leaf"
    std::string Path() const;

    // A label for lookups ("MainCanvas"); "Untagged" until set.
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // The first active object with the tag: the active scene first, then the other loaded scenes, the surviving
    // scene last; null when none. With a scene, only that scene is searched.
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindWithTag(std::string_view tag, const Scene& scene);
    // Every active object with the tag, in the same order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // The layer (0..31) cameras and raycasts filter by; 0 ("Default") until set. See LayerMask for names.
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer >= 0 && layer < 32 ? layer : 0; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
    std::vector<GameObject*> Children() const;
    // Reparents; null makes it a root of its scene.
    void SetParent(GameObject* parent);
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    // Finds a descendant by a "Child/Grandchild" path of names.
    GameObject* Find(std::string_view path) const;

    Scene* scene() const { return scene_; }
    // The Prefabs template this object was built from, empty when it was not.
    const std::string& PrefabName() const { return prefabName_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool IsDestroyed() const { return !life_->alive; }
    const LifePtr& Life() const { return life_; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        component->frameHooks_ = Behaviour::FrameHooksOf<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // Adds a component and lets `init` configure it before Awake and OnEnable run.
    template <class T> T* AddComponentWithInit(const std::function<void(T&)>& init)
    {
        bool wasActive = activeSelf_;
        SetActive(false);
        T* component = AddComponent<T>();
        init(*component);
        SetActive(wasActive);
        return component;
    }

    template <class T> T* GetComponent() const
    {
        for (auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->pendingDestroy_)
                return typed;
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->pendingDestroy_)
                found.push_back(typed);
        return found;
    }

    // Depth first, this object first, in hierarchy order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        Visit([&](const GameObject& object) {
            if (!includeInactive && !object.activeInHierarchy())
                return false;
            auto mine = object.GetComponents<T>();
            found.insert(found.end(), mine.begin(), mine.end());
            return true;
        });
        return found;
    }

    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* object = this; object; object = object->parent_)
            if (auto* found = object->GetComponent<T>())
                return found;
        return nullptr;
    }

    const std::vector<std::shared_ptr<Behaviour>>& Components() const { return components_; }
    // Changes whenever a component is added, destroyed or removed, so callers can cache what they found.
    uint64_t ComponentsVersion() const { return componentsVersion_; }
    // Room for one engine subsystem to keep what it derives from the components (the UI does), checked by its
    // user against ComponentsVersion.
    void* ComponentsCache() const { return componentsCache_.get(); }
    void SetComponentsCache(std::shared_ptr<void> cache) const { componentsCache_ = std::move(cache); }

    // Pre-order walk; the visitor returns false to skip an object's children.
    void Visit(const std::function<bool(const GameObject&)>& visitor) const;

    // Engine's live flag: active in hierarchy in a loaded scene, so its components get their hooks.
    bool IsLive() const { return live_; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class Behaviour;
    friend class Scene;
    friend class Prefabs;

    struct Token
    {
    };

public:
    GameObject(Token, std::string name) : name_(std::move(name)), transform_(*this) {}

private:
    static std::shared_ptr<GameObject> Make(std::string name);
    // Clones outside every scene, not yet live.
    static std::shared_ptr<GameObject> CopyTree(const GameObject& source);
    static std::shared_ptr<GameObject> Rebuild(const GameObject& source);
    static std::shared_ptr<GameObject> Clone(const GameObject& original, const GameObject* parent);
    static GameObject* Place(std::shared_ptr<GameObject> clone, GameObject* parent,
                             const std::function<void(Transform&)>& pose);
    void Attach(std::shared_ptr<Behaviour> component);
    void UpdateLive(bool parentLive);
    void MarkScene(Scene* scene);
    std::shared_ptr<GameObject> DetachFromOwner();
    // The engine's removal: hooks, then marks everything below as gone.
    void RunDisableTree();
    void RunDestroyTree();
    void MarkDestroyedTree();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::string prefabName_;
    Transform transform_;
    bool activeSelf_ = true;
    bool live_ = false;
    bool pendingDestroy_ = false;
    uint64_t componentsVersion_ = 0;
    mutable std::shared_ptr<void> componentsCache_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Behaviour>> components_;
    LifePtr life_ = std::make_shared<engine::Life>();
};

template <class T> T* Behaviour::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }

} // namespace engine
