#include "engine/anim/TweenManager.h"

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <string>

namespace engine
{

namespace
{
// Compaction waits until no walk over the list is under way (callbacks may kill or add tweens).
struct WalkScope
{
    explicit WalkScope(int& depth) : depth_(depth) { ++depth_; }
    ~WalkScope() { --depth_; }
    int& depth_;
};
} // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Of(Engine& engine)
{
    if (auto* manager = Find(&engine))
        return *manager;
    auto made = std::make_unique<TweenManager>(engine);
    auto& manager = *made;
    engine.SetTweening(std::move(made));
    return manager;
}

TweenManager* TweenManager::Find(Engine* engine)
{
    // The engine's only stage is this one.
    return engine ? static_cast<TweenManager*>(engine->Tweening()) : nullptr;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween)
{
    tween->manager = this;
    tween->createdFrame = engine_.InFrame() ? engine_.TimeData().frameCount : -1;
    tweens_.push_back(std::move(tween));
}

void TweenManager::Update(double scaledStep, double unscaledStep)
{
    int64_t frame = engine_.TimeData().frameCount;
    {
        WalkScope walk(walking_);
        // Tweens added on the way wait for the next frame anyway; the list may grow under us.
        size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i)
        {
            detail::TweenCore* tween = tweens_[i].get();
            if (tween->killed || tween->parent)
                continue;
            if (!tween->LinkAlive())
            {
                tween->killed = true;
                tween->OnKilled();
                continue;
            }
            if (tween->paused || tween->createdFrame == frame)
                continue;
            try
            {
                tween->Advance(tween->unscaled ? unscaledStep : scaledStep);
                if (tween->completed && tween->autoKill)
                    tween->Kill(false);
            }
            catch (const std::exception& error)
            {
                Log::Exception(std::string("Tween failed and was killed: ") + error.what());
                tween->killed = true;
                tween->OnKilled();
            }
        }
    }
    Compact();
}

int TweenManager::KillTopLevel(const std::function<int(detail::TweenCore&)>& kill)
{
    int count = 0;
    {
        WalkScope walk(walking_);
        // Killing may run callbacks that add tweens: walk what is here now.
        size_t size = tweens_.size();
        for (size_t i = 0; i < size; ++i)
        {
            auto tween = tweens_[i];
            if (tween->killed || tween->parent)
                continue;
            count += kill(*tween);
        }
    }
    Compact();
    return count;
}

int TweenManager::Kill(const void* target, bool complete)
{
    return KillTopLevel(
        [&](detail::TweenCore& tween)
        {
            if (tween.target != target)
                return tween.KillNested(target);
            tween.Kill(complete);
            return 1;
        });
}

int TweenManager::KillAll(bool complete)
{
    return KillTopLevel(
        [&](detail::TweenCore& tween)
        {
            tween.Kill(complete);
            return 1;
        });
}

void TweenManager::Clear()
{
    for (auto& tween : tweens_)
    {
        tween->killed = true;
        tween->OnKilled();
    }
    Compact();
}

bool TweenManager::IsTweening(const void* target) const
{
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](const auto& tween)
                       { return !tween->killed && !tween->parent && tween->LinkAlive() && tween->Animates(target); });
}

size_t TweenManager::ActiveCount() const
{
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const auto& tween)
                                             { return !tween->killed && !tween->parent && tween->LinkAlive(); }));
}

void TweenManager::Compact()
{
    if (walking_ > 0)
        return;
    std::erase_if(tweens_, [](const auto& tween) { return tween->killed || tween->parent; });
}

} // namespace engine
