/*
 * Builds, clones, moves, searches and tears down the tree of objects that scenes hold. A parent's
 * children_ or a scene's roots_ holds an object by shared_ptr, while parent_ and scene_ are plain
 * back pointers, so a move has to change both sides. Hooks hang on live_: UpdateLive works it out
 * from the parent's state, runs the components' hooks when it changes and passes the result down.
 * New and moved objects are therefore linked first and made live last. Destroy only marks and
 * queues; the three tree walks at the end do the removal.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneChanges.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <stdexcept>

namespace engine
{
namespace
{
// A null scene counts as not live, so an object outside every scene stays asleep.
bool SceneLive(const Scene* scene) { return scene && scene->isLoaded(); }
} // namespace

// The constructor is public for make_shared, but its Token is a private type, which keeps creation
// inside the class. Shared ownership from the start is what shared_from_this depends on.
std::shared_ptr<GameObject> GameObject::Make(std::string name)
{
    return std::make_shared<GameObject>(Token{}, std::move(name));
}

GameObject* GameObject::Create(std::string name) { return Create(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, GameObject* parent)
{
    if (parent)
    {
        auto object = Make(std::move(name));
        GameObject* raw = object.get();
        object->parent_ = parent;
        // Under a parent outside every scene this is null, and the parent's live_ decides below
        // whether the child is live.
        object->scene_ = parent->scene_;
        parent->children_.push_back(std::move(object));
        MarkSceneChanged();
        raw->UpdateLive(parent->live_);
        return raw;
    }
    Scene* scene = Engine::Current().Scenes().GetActiveScene();
    if (!scene)
        throw std::logic_error("No active scene to create \"" + name + "\" in");
    return CreateIn(*scene, std::move(name));
}

// In a scene that is not loaded yet the object stays not live, so components added to it wait for
// a later UpdateLive before any hook runs.
GameObject* GameObject::CreateIn(Scene& scene, std::string name)
{
    auto object = Make(std::move(name));
    GameObject* raw = object.get();
    object->scene_ = &scene;
    scene.roots_.push_back(std::move(object));
    MarkSceneChanged();
    raw->UpdateLive(SceneLive(&scene));
    return raw;
}

GameObject::~GameObject()
{
    // An object dropped without the engine's removal (a template outside every scene) still leaves the
    // engine's lists, so no frame walks its components afterwards.
    if (life_->alive)
        MarkDestroyedTree();
}

// Works depth first and leaves the copy with no scene and live_ false. Attach therefore registers
// the cloned components without running hooks; those wait until Place makes the tree live.
std::shared_ptr<GameObject> GameObject::CopyTree(const GameObject& source)
{
    auto copy = Make(source.name_);
    copy->prefabName_ = source.prefabName_;
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    copy->activeSelf_ = source.activeSelf_;
    copy->transform_.localPosition = source.transform_.localPosition;
    copy->transform_.localRotation = source.transform_.localRotation;
    copy->transform_.localScale = source.transform_.localScale;
    for (const auto& component : source.components_)
    {
        if (component->IsDestroyed())
            continue;
        auto cloned = component->Clone();
        if (!cloned)
        {
            Log::Error("Instantiate: " + component->TypeName() + " on \"" + source.Path() +
                       "\" cannot be copied (it has no Clone); the clone goes without it");
            continue;
        }
        copy->Attach(std::move(cloned));
    }
    for (const auto& child : source.children_)
    {
        if (child->IsDestroyed())
            continue;
        auto childCopy = CopyTree(*child);
        // Linked by hand, since the copy has no scene yet; MarkScene in Place later fills in
        // scene_ for the whole tree.
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

// Runs the template's builder again instead of copying components. Only the active flag and the
// root's local transform come from the source, so other changes made to it are not carried over.
// Null tells Clone to fall back to CopyTree.
std::shared_ptr<GameObject> GameObject::Rebuild(const GameObject& source)
{
    // Built under a holder outside every scene, so nothing wakes before the clone is in place.
    auto holder = Make("Instantiate");
    holder->activeSelf_ = false;
    GameObject* built = Prefabs::Instantiate(source.prefabName_, holder.get());
    if (!built)
        return nullptr;
    // Takes the owning pointer out of the holder's children, so the result outlives the holder,
    // which goes away on return.
    auto owned = built->DetachFromOwner();
    if (!owned)
        owned = built->shared_from_this();
    owned->MarkScene(nullptr);
    owned->UpdateLive(false);
    owned->activeSelf_ = source.activeSelf_;
    owned->transform_.localPosition = source.transform_.localPosition;
    owned->transform_.localRotation = source.transform_.localRotation;
    owned->transform_.localScale = source.transform_.localScale;
    return owned;
}

// The order matters: link, scene, pose, then live. Awake and OnEnable run inside the last step and
// so find the clone under its final parent, in its scene and at its final place.
GameObject* GameObject::Place(std::shared_ptr<GameObject> clone, GameObject* parent,
                              const std::function<void(Transform&)>& pose)
{
    Scene* scene = parent ? parent->scene_ : Engine::Current().Scenes().GetActiveScene();
    if (!parent && !scene)
        throw std::logic_error("No active scene to instantiate \"" + clone->name_ + "\" in");
    // Taken before the moves below, which leave clone empty.
    GameObject* raw = clone.get();
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(clone));
    else
        scene->roots_.push_back(std::move(clone));
    MarkSceneChanged();
    raw->MarkScene(scene);
    pose(raw->transform_);
    raw->UpdateLive(parent ? parent->live_ : SceneLive(scene));
    return raw;
}

// A known prefab name selects Rebuild; without one, or when the builder gives nothing, the tree is
// copied. Names pile up: a clone of "Door(Clone)" is "Door(Clone)(Clone)".
std::shared_ptr<GameObject> GameObject::Clone(const GameObject& original, const GameObject* parent)
{
    if (original.IsDestroyed() || (parent && parent->IsDestroyed()))
    {
        Log::Error("Instantiate: the object to clone or its new parent has been destroyed");
        return nullptr;
    }
    std::shared_ptr<GameObject> clone;
    if (!original.prefabName_.empty() && Prefabs::Has(original.prefabName_))
        clone = Rebuild(original);
    if (!clone)
        clone = CopyTree(original);
    clone->name_ = original.name_ + "(Clone)";
    return clone;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent, bool instantiateInWorldSpace)
{
    auto clone = Clone(original, parent);
    if (!clone)
        return nullptr;
    Vector3 position = original.transform_.position();
    Quaternion rotation = original.transform_.rotation();
    // With a parent and the flag false, the pose step does nothing and the local values copied
    // from the original stand. Without a parent, the world pose is used whatever the flag says.
    bool world = !parent || instantiateInWorldSpace;
    return Place(std::move(clone), parent, [&](Transform& transform) {
        if (world)
        {
            transform.SetPosition(position);
            transform.SetRotation(rotation);
        }
    });
}

GameObject* GameObject::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                    GameObject* parent)
{
    auto clone = Clone(original, parent);
    if (!clone)
        return nullptr;
    return Place(std::move(clone), parent, [&](Transform& transform) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
    });
}

// The object stays in the tree, and IsDestroyed() stays false, until the engine works through its
// queue. pendingDestroy_ makes a repeated call do nothing, so it is queued once.
void GameObject::Destroy(GameObject* object)
{
    if (!object || object->IsDestroyed() || object->pendingDestroy_)
        return;
    object->pendingDestroy_ = true;
    Engine::Current().QueueDestroy(object);
}

void GameObject::Destroy(Behaviour* component)
{
    if (!component || component->IsDestroyed() || component->pendingDestroy_)
        return;
    component->pendingDestroy_ = true;
    // GetComponent skips a pending component from now on, so cached lookups must go stale now, not
    // at the later removal.
    if (component->owner_)
        ++component->owner_->componentsVersion_;
    MarkSceneChanged();
    Engine::Current().QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object)
{
    if (!object || object->IsDestroyed())
        return;
    // The whole tree moves, even when the call names a deep child, because only a root can sit in
    // a scene's roots_.
    GameObject* root = object;
    while (root->parent_)
        root = root->parent_;
    Scene& persistent = Engine::Current().Scenes().DontDestroyOnLoadScene();
    if (root->scene_ == &persistent)
        return;
    // Holding the pointer here keeps the tree alive while neither scene's list owns it. live_ is
    // not touched, so the move runs no hooks.
    auto owned = root->DetachFromOwner();
    persistent.roots_.push_back(owned);
    MarkSceneChanged();
    root->MarkScene(&persistent);
}

std::string GameObject::Path() const
{
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

namespace
{
void CollectTagged(const Scene& scene, std::string_view tag, std::vector<GameObject*>& found, bool firstOnly)
{
    for (GameObject* root : scene.GetRootGameObjects())
    {
        root->Visit([&](const GameObject& object) {
            // Returning false prunes the subtree, so objects under an inactive one are never
            // matched. Visit cannot be stopped midway; once the first match is in, the objects
            // still to come return here at once.
            if ((firstOnly && !found.empty()) || !object.activeSelf())
                return false;
            if (object.CompareTag(tag) && !object.IsPendingDestroy())
                found.push_back(const_cast<GameObject*>(&object));
            return true;
        });
        if (firstOnly && !found.empty())
            return;
    }
}

std::vector<GameObject*> TaggedInLoadedScenes(std::string_view tag, bool firstOnly)
{
    std::vector<GameObject*> found;
    // Without a running engine the search finds nothing instead of failing.
    auto* engine = Engine::TryCurrent();
    if (!engine)
        return found;
    auto& scenes = engine->Scenes();
    for (Scene* scene : scenes.ScenesInSearchOrder())
    {
        CollectTagged(*scene, tag, found, firstOnly);
        if (firstOnly && !found.empty())
            break;
    }
    return found;
}
} // namespace

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    auto found = TaggedInLoadedScenes(tag, true);
    return found.empty() ? nullptr : found.front();
}

GameObject* GameObject::FindWithTag(std::string_view tag, const Scene& scene)
{
    std::vector<GameObject*> found;
    CollectTagged(scene, tag, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag)
{
    return TaggedInLoadedScenes(tag, false);
}

// Looks at the flags alone, not at the scene, so it can be true for an object outside every scene
// whose live_ is false.
bool GameObject::activeInHierarchy() const
{
    for (const GameObject* object = this; object; object = object->parent_)
        if (!object->activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    MarkSceneChanged();
    // Under a parent that is not live the flag changes but no hook runs; the new value counts once
    // the parent goes live.
    bool parentLive = parent_ ? parent_->live_ : SceneLive(scene_);
    UpdateLive(parentLive);
}

// Hooks run only when live_ changes, and children are visited only then, since an unchanged parent
// state cannot change theirs. Parents wake before children.
void GameObject::UpdateLive(bool parentLive)
{
    if (IsDestroyed())
        return;
    bool live = parentLive && activeSelf_;
    bool was = live_;
    live_ = live;
    if (live != was)
        MarkSceneChanged();
    if (live && !was)
    {
        // Components added by a hook are woken by their own AddComponent.
        for (size_t i = 0; i < components_.size() && live_; ++i)
        {
            // A copy of the pointer, because a hook may add components and reallocate the vector.
            // The loop also re-reads the size and live_, as a hook may switch this object off.
            auto component = components_[i];
            if (component->pendingDestroy_)
                continue;
            component->RunAwake();
            // Awake may have deactivated the object, in which case its enable hook must not
            // follow.
            if (live_)
                component->RunEnable();
        }
    }
    else if (!live && was)
    {
        for (size_t i = 0; i < components_.size(); ++i)
        {
            auto component = components_[i];
            component->RunDisable();
            component->StopRoutinesOnly();
        }
    }
    if (live != was)
    {
        // Walks a copy, since hooks may add, move or remove children. It passes live_, not the
        // local value, because a hook above may have changed it again.
        auto children = children_;
        for (auto& child : children)
            child->UpdateLive(live_);
    }
}

// A snapshot that stays iterable while the tree changes, though its raw pointers do not keep the
// objects alive.
std::vector<GameObject*> GameObject::Children() const
{
    std::vector<GameObject*> list;
    list.reserve(children_.size());
    for (auto& child : children_)
        list.push_back(child.get());
    return list;
}

// Returns the owning pointer, or null when no list held the object. The caller must keep it: it
// may be the last one. scene_ is left as it was, which SetParent uses to find the roots list.
std::shared_ptr<GameObject> GameObject::DetachFromOwner()
{
    std::vector<std::shared_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    std::shared_ptr<GameObject> self;
    if (list)
    {
        auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
        if (it != list->end())
        {
            // Copied before the erase, which could otherwise destroy this object in the middle of
            // its own method.
            self = *it;
            list->erase(it);
        }
    }
    parent_ = nullptr;
    MarkSceneChanged();
    return self;
}

void GameObject::MarkScene(Scene* scene)
{
    scene_ = scene;
    for (auto& child : children_)
        child->MarkScene(scene);
}

void GameObject::SetParent(GameObject* parent)
{
    if (parent == parent_ || parent == this)
        return;
    // Climbs from the new parent to its root. With A/B/C, putting A under C visits C, B, then A
    // and throws before anything has changed.
    for (GameObject* up = parent; up; up = up->parent_)
        if (up == this)
            throw std::logic_error("Cannot parent \"" + name_ + "\" under its own descendant");
    // Read while the old parent is still linked and written back under the new one, so the object
    // keeps its place in the world.
    Vector3 worldPosition = transform_.position();
    Quaternion worldRotation = transform_.rotation();
    auto self = DetachFromOwner();
    if (!self)
        self = shared_from_this();
    if (parent)
    {
        parent_ = parent;
        parent->children_.push_back(self);
        MarkScene(parent->scene_);
    }
    else if (scene_)
    {
        scene_->roots_.push_back(self);
    }
    MarkSceneChanged();
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
    // Comes last so that hooks see the new parent and pose. A move between two live parents leaves
    // live_ unchanged and runs none.
    UpdateLive(parent_ ? parent_->live_ : SceneLive(scene_));
}

// An object without a parent must belong to a scene, as its siblings are then that scene's roots.
size_t GameObject::GetSiblingIndex() const
{
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return i;
    return 0;
}

void GameObject::SetSiblingIndex(size_t index)
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    size_t current = GetSiblingIndex();
    auto self = list[current];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(current));
    // The index counts positions after the removal: in A, B, C, moving A to 1 leaves B, C and
    // gives B, A, C. Larger values are cut to the end.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    MarkSceneChanged();
}

// The cast gives the largest size_t, which the clamp in SetSiblingIndex turns into the end of the
// list.
void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

// Takes one name per round: "A/B" looks for A among the children, then for B under it. The first
// child with a matching name is followed with no way back, inactive ones included. An empty path
// returns this object.
GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* at = this;
    while (!path.empty())
    {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : at->children_)
        {
            if (child->name_ == part && !child->IsDestroyed())
            {
                next = child.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

// A destroyed object hides everything below it. The children are walked in place, so a visitor
// must not add, remove or reorder them.
void GameObject::Visit(const std::function<bool(const GameObject&)>& visitor) const
{
    if (IsDestroyed())
        return;
    if (!visitor(*this))
        return;
    for (auto& child : children_)
        child->Visit(visitor);
}

void GameObject::Attach(std::shared_ptr<Behaviour> component)
{
    if (IsDestroyed())
        throw std::logic_error("Cannot add a component to destroyed \"" + name_ + "\"");
    Behaviour* raw = component.get();
    // Set before registration and the hooks, so both find the component with its owner.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    MarkSceneChanged();
    Engine::Current().Register(raw);
    if (live_)
    {
        // Keeps the component alive through its own hooks, even if one of them leads to its
        // removal. On an object that is not live, UpdateLive runs these hooks later.
        auto keep = raw->shared_from_this();
        raw->RunAwake();
        if (live_)
            raw->RunEnable();
    }
}

void GameObject::RunDisableTree()
{
    if (IsDestroyed())
        return;
    for (size_t i = 0; i < components_.size(); ++i)
    {
        auto component = components_[i];
        component->RunDisable();
    }
    // A copy again, as a disable hook may change the list of children.
    auto children = children_;
    for (auto& child : children)
        child->RunDisableTree();
}

void GameObject::RunDestroyTree()
{
    if (IsDestroyed())
        return;
    // Cleared before the hooks, so a component that one of them adds here is attached without
    // being woken.
    live_ = false;
    for (size_t i = 0; i < components_.size(); ++i)
    {
        auto component = components_[i];
        component->RunDestroy();
    }
    auto children = children_;
    for (auto& child : children)
        child->RunDestroyTree();
}

// Runs no destroy hooks; it stops routines, takes components off the engine's lists and ends each
// life. Repeated calls return at once, so the destructor may follow an earlier removal.
void GameObject::MarkDestroyedTree()
{
    if (IsDestroyed())
        return;
    live_ = false;
    // The destructor can get here when no engine is running, so unregistering is optional.
    auto* engine = Engine::TryCurrent();
    for (auto& component : components_)
    {
        component->StopRoutinesOnly();
        component->life_->alive = false;
        if (engine)
            engine->Unregister(component.get());
    }
    for (auto& child : children_)
        child->MarkDestroyedTree();
    // From here IsDestroyed() is true even if a shared_ptr still holds the object. It comes after
    // the children, so the tree is marked from the leaves up.
    life_->alive = false;
    MarkSceneChanged();
}

} // namespace engine
