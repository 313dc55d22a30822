#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"

#include <string>

namespace QuillGames
{

namespace detail
{
// The cached instance, else the first one in the loaded scenes, which is then cached; `several` tells that the
// search found more than one.
template <class T> T* FindAndCache(engine::Handle<T>& cache, bool& several)
{
    several = false;
    if (T* alive = cache.Get())
        return alive;
    auto found = engine::FindObjectsOfType<T>();
    cache = found.empty() ? engine::Handle<T>() : engine::Handle<T>(found.front());
    several = found.size() > 1;
    return cache.Get();
}
} // namespace detail

// An application-wide component: found in the loaded scenes or created on demand (from the template named
// after the type when there is one), and then kept across scene loads. Derive as `class X : public
// Singleton<X>`. A subclass that overrides Start calls Singleton<X>::Start() so duplicates go.
template <class T> class Singleton : public engine::Behaviour
{
public:
    static T* Instance()
    {
        bool several = false;
        T* existing = detail::FindAndCache(instance_, several);
        if (several)
        {
            engine::Log::Error(std::string("[Singleton] Something went really wrong ") +
                               " - there should never be more than 1 singleton!" +
                               " Reopening the scene might fix it. Requested type: " + engine::FullTypeName<T>());
            return existing;
        }
        if (existing)
            return existing;

        const std::string typeName = engine::FullTypeName<T>();
        T* created = nullptr;
        if (engine::GameObject* fromTemplate = engine::Prefabs::Instantiate(typeName))
            created = fromTemplate->GetComponent<T>();
        else
            created = engine::GameObject::Create(typeName)->AddComponent<T>();

        instance_ = engine::Handle<T>(created);
        if (!created)
        {
            engine::Log::Error("Singleton instance is null");
            return nullptr;
        }
        created->gameObject().SetName(typeName);
        if (created->gameObject().IsDestroyed())
        {
            engine::Log::Error("Singleton game objects is null!");
            return created;
        }
        engine::GameObject::DontDestroyOnLoad(&created->gameObject());
        return created;
    }

    // Whether the cached instance is alive; neither searches nor creates.
    static bool HasInstance() { return instance_.Get() != nullptr; }

protected:
    void Start() override { RemoveDuplicates(); }

    void RemoveDuplicates()
    {
        T* keep = Instance();
        for (T* other : engine::FindObjectsOfType<T>())
            if (other != keep)
                engine::GameObject::Destroy(&other->gameObject());
    }

private:
    static inline engine::Handle<T> instance_;
};

// A per-scene component: found in the loaded scenes, never created.
template <class T> class SceneSingleton : public engine::Behaviour
{
public:
    static T* Instance()
    {
        bool several = false;
        T* existing = detail::FindAndCache(instance_, several);
        if (several)
            engine::Log::Error("[Singleton] Something went really wrong - there should never be more than 1 "
                               "singleton! Requested type: " +
                               engine::FullTypeName<T>());
        return existing;
    }

    static bool HasInstance() { return Instance() != nullptr; }

private:
    static inline engine::Handle<T> instance_;
};

} // namespace QuillGames
