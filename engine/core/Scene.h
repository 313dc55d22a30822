/*
 * Holds a scene's name, handle, state flags and root objects; the friend classes change them,
 * other code reads.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class GameObject;

class Scene
{
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    // Loaded: built and its objects woken.
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Counts destroyed roots still in the list, so it can exceed the size of GetRootGameObjects().
    size_t rootCount() const { return roots_.size(); }
    // Root object with that name, or null.
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;

    std::string name_;
    int handle_;
    bool loaded_ = false;
    // Set when SceneManager starts destroying the scene; GetSceneByName skips it from then on.
    bool unloading_ = false;
    // Shared ownership lets SceneManager copy the list and keep the objects alive while their
    // handlers run.
    std::vector<std::shared_ptr<GameObject>> roots_;
};

} // namespace engine
