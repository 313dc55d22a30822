/*
 * Runs an engine from construction to teardown and drives its frames. Behaviours enter through
 * Register, join the stage lists through Listen, and Step calls them from those lists. Destruction
 * is deferred: QueueDestroy records weak references, and RunDestroyPhase later runs the hooks and
 * closes the gaps left in the registry. Engines nest through one process-wide pointer, so an inner
 * engine must go before the outer one.
 */
#include "engine/core/Engine.h"

#include "engine/async/Executor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedHook.h"
#include "engine/core/SceneChanges.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace engine
{
namespace
{
Engine* current = nullptr;

// The parts of code that runs with no engine.
EngineParts& Detached()
{
    static EngineParts parts;
    return parts;
}

void PrepareDataFolder(const std::filesystem::path& folder)
{
    // The error_code overload reports failure without throwing, so the caller gets a
    // DataFolderError that names the folder. A folder that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw DataFolderError("Cannot create the data folder " + folder.string() + ": " + error.message());
    // A small file written through to the disk, so a full disk shows here as a read-only folder does, each with
    // the system's own reason; the probe never stays behind.
    const auto probe = folder / ".write-test";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int failure = fd < 0 ? errno : 0;
    if (fd >= 0)
    {
        // A short write, say 1 byte of 2, does not set errno. Clearing it first keeps an old value
        // from being reported, and EIO stands in.
        errno = 0;
        if (::write(fd, "ok", 2) != 2 || ::fsync(fd) != 0)
            failure = errno ? errno : EIO;
        // A failing close counts too, but an earlier failure keeps its own reason.
        if (::close(fd) != 0 && failure == 0)
            failure = errno;
        std::filesystem::remove(probe, error);
    }
    if (failure != 0)
        throw DataFolderError("Cannot write to the data folder " + folder.string() + ": " + std::strerror(failure));
}

} // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options))
{
    static std::atomic<uint64_t> lastRunId{0};
    runId_ = ++lastRunId;
    if (options_.dataDir.empty())
        options_.dataDir = DefaultDataFolder();
    // This comes before current changes: when it throws, the destructor does not run, and an
    // earlier engine must still be the current one.
    PrepareDataFolder(options_.dataDir);

    previous_ = current;
    current = this;
    Detached().Clear();
    // The creating thread is the main thread; work posted for an earlier engine never reaches this one.
    executor_ = std::make_unique<Executor>();

    clock_ = options_.clock ? options_.clock : std::make_shared<RealSystemClock>();
    app_.persistentDataPath = options_.dataDir;
    app_.assetsPath = options_.assetsDir;
    app_.version = options_.version;
    app_.headless = options_.headless;
    app_.isPlaying = true;

    if (options_.crashLog)
    {
        crashSink_ = std::make_shared<FileLogSink>((options_.dataDir / "crash.log").string());
        Log::AddSink(crashSink_);
    }

    // The scheduler is built on the executor, so the executor is made before it and reset after it
    // in the destructor.
    scheduler_ = std::make_unique<Scheduler>(*executor_);
    scenes_ = std::make_unique<SceneManager>();
    prefs_ = PlayerPrefsStore(options_.dataDir / "playerprefs.json");
    prefs_.Load();
}

Engine::~Engine()
{
    DoQuit();
    UnloadScenes();
    // DoQuit has saved already, but OnDisable and OnDestroy hooks may have changed prefs since. An
    // exception leaving a destructor would end the process, so it is logged.
    try
    {
        prefs_.Save();
    }
    catch (const std::exception& error)
    {
        Log::Error(std::string("Player prefs not saved: ") + error.what());
    }
    app_.isPlaying = false;

    // From here nothing runs again: every wait ends as cancelled and its frame is freed. Abandoning a frame can
    // end a task whose waiters are then abandoned too, and freeing the scenes can break promises, so this goes
    // round until both queues are empty.
    executor_->BeginShutdown();
    AbandonWaits();
    scenes_.reset();
    tweens_.reset();
    AbandonWaits();
    // The subsystems go once nothing of the scenes is left to leave them; what they settle (an asset load
    // never finished) is abandoned like any other wait.
    parts_.Clear();
    AbandonWaits();
    scheduler_.reset();
    executor_.reset();

    // The sink stays until here so that errors logged during the teardown still reach the crash
    // log.
    if (crashSink_)
        Log::RemoveSink(crashSink_);
    // Until this line Current still returns this engine, so hooks and destructors that run during
    // the teardown can reach it.
    current = previous_;
    if (!current)
        Detached().Clear();
}

void Engine::UnloadScenes()
{
    // Tweens hold setters into objects that are about to go; none runs again.
    if (tweens_)
        tweens_->Clear();
    scenes_->UnloadAll();
    RunDestroyPhase();
}

void Engine::AbandonWaits()
{
    // Both calls run in each round, because the sum does not short-circuit. A round that frees 2 +
    // 0 is followed by another; the loop ends on 0 + 0.
    while (scheduler_->AbandonAll() + executor_->AbandonQueued() > 0)
    {
    }
}

Engine& Engine::Current()
{
    if (!current)
        throw std::logic_error("No engine is running");
    return *current;
}

Engine* Engine::TryCurrent() { return current; }

EngineParts& detail::PartsOfThisRun()
{
    Engine* engine = current;
    return engine ? engine->Parts() : Detached();
}

void Engine::SetClock(std::shared_ptr<ISystemClock> clock)
{
    // Null is ignored, which keeps clock_ set for Clock() to dereference.
    if (clock)
        clock_ = std::move(clock);
}

void Engine::Register(Behaviour* behaviour)
{
    // The index is the behaviour's present place in behaviours_ and changes when gaps are closed.
    // The order number stays the same for as long as it is registered, which is why the stage
    // lists are keyed by it.
    behaviour->registryIndex_ = behaviours_.size();
    behaviour->registryOrder_ = nextOrder_++;
    behaviours_.push_back(behaviour);
}

bool Engine::Registered(const Behaviour* behaviour) const
{
    // An unregistered behaviour holds the index -1, which fails the range check. The pointer
    // comparison rejects a slot that was emptied or belongs to another behaviour.
    size_t index = behaviour->registryIndex_;
    return index < behaviours_.size() && behaviours_[index] == behaviour;
}

void Engine::Unregister(Behaviour* behaviour)
{
    if (Registered(behaviour))
    {
        Unlisten(behaviour);
        // The slot is emptied rather than erased, so the other behaviours' indices stay valid and
        // a Broadcast under way can skip it. With 10 slots and 2 of them empty, BehaviourCount
        // gives 8.
        behaviours_[behaviour->registryIndex_] = nullptr;
        ++nullBehaviours_;
    }
    behaviour->registryIndex_ = static_cast<size_t>(-1);
}

void Engine::Listen(Behaviour* behaviour)
{
    if (!Registered(behaviour))
        return;
    uint64_t order = behaviour->registryOrder_;
    if (!behaviour->started_)
        starting_.Add(behaviour, order);
    if (behaviour->frameHooks_ & Behaviour::kUpdateHook)
        updating_.Add(behaviour, order);
    if (behaviour->frameHooks_ & Behaviour::kLateUpdateHook)
        lateUpdating_.Add(behaviour, order);
}

void Engine::Unlisten(Behaviour* behaviour)
{
    uint64_t order = behaviour->registryOrder_;
    starting_.Remove(behaviour, order);
    updating_.Remove(behaviour, order);
    lateUpdating_.Remove(behaviour, order);
}

size_t Engine::BehaviourCount() const { return behaviours_.size() - nullBehaviours_; }

// A weak reference lets the object be freed or queued twice before the phase runs; RunDestroyPhase
// skips such entries.
void Engine::QueueDestroy(GameObject* object) { destroyObjects_.push_back(object->weak_from_this()); }

void Engine::QueueDestroy(Behaviour* component) { destroyComponents_.push_back(component->weak_from_this()); }

// Each round takes components first, then objects, so an object queued by a component's hook goes
// in the same round. Whatever is still queued after the eighth round waits for the next call.
void Engine::RunDestroyPhase()
{
    // A hook may destroy more; a few rounds settle it.
    for (int round = 0; round < 8 && (!destroyComponents_.empty() || !destroyObjects_.empty()); ++round)
    {
        // The queue is moved to a local so that hooks can queue more without disturbing this loop.
        // The clear is needed because a moved-from vector has no specified content.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& weak : components)
        {
            // This strong reference keeps the component alive through its hooks and past the erase
            // from its owner's list.
            auto component = weak.lock();
            if (!component || component->IsDestroyed())
                continue;
            component->RunDisable();
            component->RunDestroy();
            component->StopRoutinesOnly();
            component->life_->alive = false;
            Unregister(component.get());
            auto& list = component->owner_->components_;
            std::erase(list, component);
            ++component->owner_->componentsVersion_;
            MarkSceneChanged();
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& weak : objects)
        {
            auto object = weak.lock();
            if (!object || object->IsDestroyed())
                continue;
            object->RunDisableTree();
            object->RunDestroyTree();
            object->MarkDestroyedTree();
            object->DetachFromOwner();
        }
    }
    starting_.Compact();
    updating_.Compact();
    lateUpdating_.Compact();
    if (nullBehaviours_ > 0)
    {
        std::erase(behaviours_, nullptr);
        // Indices must follow the closed gaps, or Registered would fail: [A, null, B] becomes [A,
        // B], and B's index goes from 2 to 1.
        for (size_t i = 0; i < behaviours_.size(); ++i)
            behaviours_[i]->registryIndex_ = i;
        nullBehaviours_ = 0;
    }
}

void Engine::Step(double deltaSeconds)
{
    // While this is set, Quit waits for the end of the frame instead of running the quit hooks in
    // the middle of a stage.
    inFrame_ = true;
    // 1. time
    ++time_.frameCount;
    time_.unscaledDeltaTime = deltaSeconds;
    // Only the scaled clock follows timeScale: a delta of 0.02 at scale 0.5 adds 0.01 to time and
    // 0.02 to unscaledTime.
    time_.deltaTime = deltaSeconds * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += deltaSeconds;
    time_.realtimeSinceStartup += deltaSeconds;
    scheduler_->BeginFrame(time_.frameCount, time_.time, time_.unscaledTime);

    // 2. scenes
    scenes_->Advance();

    // 3. input
    inputPhase_.Invoke();

    // 4. Start, then Update, each in the order the behaviours were registered; behaviours that arrive during a
    // stage wait for the next frame
    starting_.Run(nextOrder_, [this](Behaviour* behaviour) {
        // An entry that has already started is dropped. One that is not awake or not enabled stays
        // listed and is tried again next frame.
        if (behaviour->started_)
            starting_.Remove(behaviour, behaviour->registryOrder_);
        else if (behaviour->awoken_ && behaviour->isActiveAndEnabled())
        {
            // It leaves the list before its hook runs, so nothing the hook does can have it
            // started from this entry again.
            starting_.Remove(behaviour, behaviour->registryOrder_);
            behaviour->RunStart();
        }
    });
    updating_.Run(nextOrder_, [](Behaviour* behaviour) {
        // Update waits for Start: a behaviour listed here that has not started is passed over.
        if (behaviour->started_ && behaviour->isActiveAndEnabled())
            detail::GuardedHook(*behaviour, "Update", [behaviour] { behaviour->Update(); });
    });

    // 5. resumptions, then tweens
    scheduler_->RunResumptions();
    if (tweens_)
        tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);

    // 6. LateUpdate
    lateUpdating_.Run(nextOrder_, [](Behaviour* behaviour) {
        if (behaviour->started_ && behaviour->isActiveAndEnabled())
            detail::GuardedHook(*behaviour, "LateUpdate", [behaviour] { behaviour->LateUpdate(); });
    });

    // 7. destroyed objects go
    RunDestroyPhase();

    // 8. render
    renderPhase_.Invoke();

    // 9. end of frame
    scheduler_->RunEndOfFrame();
    inFrame_ = false;

    // inFrame_ is already false here, so the quit hooks run outside the frame.
    if (quitPending_)
        DoQuit();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, double deltaSeconds)
{
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        if (done())
            return true;
        Step(deltaSeconds);
    }
    // One last check lets a condition met by the final frame count. With maxFrames 3, done is
    // asked up to four times; with 0 it is asked once and no frame runs.
    return done();
}

void Engine::RunFrames(int frames, double deltaSeconds)
{
    for (int frame = 0; frame < frames; ++frame)
        Step(deltaSeconds);
}

int64_t Engine::Run(const RunOptions& options)
{
    using Clock = std::chrono::steady_clock;
    int64_t frames = 0;
    auto last = Clock::now();
    // A negative maxFrames sets no limit. A quit raised inside a frame ends the loop after that
    // frame, which is still counted.
    while (!quitRequested_ && (options.maxFrames < 0 || frames < options.maxFrames))
    {
        if (options.stop && options.stop->load())
        {
            Quit();
            break;
        }
        double delta = options.fixedDelta;
        auto frameStart = Clock::now();
        if (options.realTime)
        {
            // Measured from start to start, so the delta includes the last frame's sleep. The
            // first frame has no predecessor and gets 0.
            delta = std::chrono::duration<double>(frameStart - last).count();
            if (frames == 0)
                delta = 0;
        }
        last = frameStart;
        Step(delta);
        ++frames;
        if (options.realTime)
        {
            int fps = app_.targetFrameRate > 0 ? app_.targetFrameRate : 60;
            // At 50 frames per second the budget is 20 ms: a frame that took 5 ms sleeps for 15,
            // and one that took 25 does not sleep. The overrun is not made up later.
            auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            auto elapsed = Clock::now() - frameStart;
            if (elapsed < budget)
                std::this_thread::sleep_for(budget - elapsed);
        }
    }
    return frames;
}

void Engine::Quit()
{
    if (inFrame_)
        quitPending_ = true;
    else
        DoQuit();
}

void Engine::DoQuit()
{
    quitPending_ = false;
    if (quitRequested_)
        return;
    // Set before the hooks, so a Quit called from one of them returns at once and the quit
    // sequence runs once per engine.
    quitRequested_ = true;
    app_.isQuitting = true;
    Broadcast([](Behaviour& b) { b.OnApplicationQuit(); });
    app_.quitting.Invoke();
    try
    {
        // Saved after the hooks and the quitting signal, so that what they wrote to the prefs is
        // included.
        prefs_.Save();
    }
    catch (const std::exception& error)
    {
        Log::Error(std::string("Player prefs not saved: ") + error.what());
    }
}

void Engine::SetPaused(bool paused)
{
    if (app_.isPaused == paused)
        return;
    // The new state is stored before anyone is told, so hooks and handlers that read it see the
    // value they are given.
    app_.isPaused = paused;
    Broadcast([paused](Behaviour& b) { b.OnApplicationPause(paused); });
    app_.pauseChanged.Invoke(paused);
    // Prefs are saved on entering the pause, after the handlers, and not on leaving it.
    if (paused)
    {
        try
        {
            prefs_.Save();
        }
        catch (const std::exception& error)
        {
            Log::Error(std::string("Player prefs not saved: ") + error.what());
        }
    }
}

void Engine::SetFocused(bool focused)
{
    if (app_.isFocused == focused)
        return;
    app_.isFocused = focused;
    Broadcast([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
    app_.focusChanged.Invoke(focused);
}

void Engine::Broadcast(const std::function<void(Behaviour&)>& call)
{
    // The count is fixed up front, so behaviours registered by a call are not visited. Access goes
    // by index because such a registration may reallocate the vector.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i)
    {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour && behaviour->isActiveAndEnabled())
            detail::GuardedHook(*behaviour, "application hook", [&] { call(*behaviour); });
    }
}

} // namespace engine
