#pragma once

#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/EngineParts.h"
#include "engine/core/Event.h"
#include "engine/core/FrameStage.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StageList.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine
{

class Behaviour;
class Executor;
class GameObject;
class FileLogSink;

struct EngineOptions
{
    std::filesystem::path dataDir; // empty: the XDG data folder
    std::filesystem::path assetsDir = CRETAVALE_ASSETS_DIR;
    std::string version = CRETAVALE_VERSION;
    bool headless = true;
    std::shared_ptr<ISystemClock> clock; // null: the real wall clock
    bool crashLog = true;                // warnings and errors also go to crash.log in the data folder
};

// The data folder cannot be created or written.
class DataFolderError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Owns the frame loop. One frame: time, scenes, input, Start + Update, resumptions, tweens, LateUpdate, removal
// of destroyed objects, render, end of frame. Step runs exactly one frame with the given delta (manual clock).
//
// Teardown, in this order: the quitting signal; tweens cleared; scenes unloaded and their objects destroyed
// (OnDisable, OnDestroy); prefs saved; then no coroutine runs again: every frame still waiting on the frame loop
// or posted to the executor is abandoned (freed, its task cancelled), again until none is left; the scene
// manager, tweens, the engine's parts (Parts) and scheduler go; last the executor, after which work posted from other threads is abandoned
// where it was posted.
class Engine
{
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    void Step(double deltaSeconds);
    // Runs frames until `done` holds (checked before each frame); false when maxFrames ran out first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, double deltaSeconds = 1.0 / 60.0);
    void RunFrames(int frames, double deltaSeconds = 1.0 / 60.0);

    struct RunOptions
    {
        int64_t maxFrames = -1;  // -1: until quit
        bool realTime = true;    // measure frame time and keep to the target frame rate
        double fixedDelta = 1.0 / 60.0; // used when not real time
        // When it reads true (a signal handler may set it), the loop quits as a closed window does.
        const std::atomic<bool>* stop = nullptr;
    };
    // The application's loop; returns the number of frames run.
    int64_t Run(const RunOptions& options);

    // Raises the quitting signal (at the end of the current frame when called inside one).
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    // The end of a run's world, before what stands above the engine goes: tweens cleared, every scene (the
    // surviving one too) unloaded and its objects destroyed (OnDisable, OnDestroy). The engine's own teardown does
    // it as well; after this it finds nothing left.
    void UnloadScenes();
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    SceneManager& Scenes() { return *scenes_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    Executor& GetExecutor() { return *executor_; }
    // The tweens' stage; engine/anim makes it on first use (null until then).
    FrameStage* Tweening() { return tweens_.get(); }
    void SetTweening(std::unique_ptr<FrameStage> tweens) { tweens_ = std::move(tweens); }
    TimeState& TimeData() { return time_; }
    ApplicationState& App() { return app_; }
    PlayerPrefsStore& Prefs() { return prefs_; }
    const ISystemClock& Clock() const { return *clock_; }
    void SetClock(std::shared_ptr<ISystemClock> clock);

    // Front-ends hook in here: the window reads input and draws.
    Event<>& InputPhase() { return inputPhase_; }
    Event<>& RenderPhase() { return renderPhase_; }
    bool InFrame() const { return inFrame_; }

    size_t BehaviourCount() const;
    // The behaviours the next frame's Update and LateUpdate stages visit (enabled ones whose class overrides
    // the hook).
    size_t UpdatingCount() const { return updating_.Size(); }
    size_t LateUpdatingCount() const { return lateUpdating_.Size(); }
    // Unique per engine made in this process (never reused).
    uint64_t RunId() const { return runId_; }
    // The subsystems above the core this engine owns (engine::Part<T>() reaches the running engine's).
    EngineParts& Parts() { return parts_; }

private:
    friend class Behaviour;
    friend class GameObject;
    friend class SceneManager;

    void Register(Behaviour* behaviour);
    void Unregister(Behaviour* behaviour);
    // A behaviour's OnEnable ran: it joins the stages it takes part in (Start first when it has not started).
    void Listen(Behaviour* behaviour);
    // Its OnDisable ran, or it goes: it leaves every stage.
    void Unlisten(Behaviour* behaviour);
    bool Registered(const Behaviour* behaviour) const;
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Behaviour* component);
    void RunDestroyPhase();
    void DoQuit();
    void AbandonWaits();
    void Broadcast(const std::function<void(Behaviour&)>& call);

    EngineOptions options_;
    std::unique_ptr<Executor> executor_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<FrameStage> tweens_;
    EngineParts parts_;
    std::shared_ptr<ISystemClock> clock_;
    std::shared_ptr<FileLogSink> crashSink_;
    TimeState time_;
    ApplicationState app_;
    PlayerPrefsStore prefs_;
    Event<> inputPhase_;
    Event<> renderPhase_;
    std::vector<Behaviour*> behaviours_;
    size_t nullBehaviours_ = 0;
    // Every behaviour gets the next number when it registers; the stages call in that order.
    uint64_t nextOrder_ = 1;
    detail::StageList starting_;
    detail::StageList updating_;
    detail::StageList lateUpdating_;
    std::vector<std::weak_ptr<GameObject>> destroyObjects_;
    std::vector<std::weak_ptr<Behaviour>> destroyComponents_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool quitPending_ = false;
    Engine* previous_ = nullptr;
    uint64_t runId_ = 0;
};

} // namespace engine
