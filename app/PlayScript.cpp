#include "PlayScript.h"

#include "database/SQLDatabase.h"
#include "digsite/collectables/DiggingCollectableController.h"
#include "digsite/generation/DiggingBlock.h"
#include "digsite/generation/DigsiteController.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/Selectable.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace Cretavale::App
{
namespace
{
constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int PatientFrames = 60 * 60; // a minute of game time
constexpr int BriefFrames = 2 * 60;

// The full path of an object, "Root/Child/Widget".
std::string PathOf(const engine::GameObject& object)
{
    std::string path = object.name();
    for (const engine::GameObject* up = object.parent(); up; up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

engine::GameObject* FindActiveBySuffix(engine::GameObject& object, const std::string& suffix)
{
    if (!object.activeInHierarchy())
        return nullptr;
    if (object.name() == suffix.substr(suffix.rfind('/') + 1))
    {
        const std::string path = "/" + PathOf(object);
        if (path.ends_with("/" + suffix))
            return &object;
    }
    for (engine::GameObject* child : object.Children())
        if (auto* found = FindActiveBySuffix(*child, suffix))
            return found;
    return nullptr;
}

// The shown object the path names (null when there is none, or it is hidden).
engine::GameObject* Shown(engine::Engine& engine, const std::string& path)
{
    if (path.starts_with("**/"))
    {
        const std::string suffix = path.substr(3);
        for (engine::Scene* scene : engine.Scenes().ScenesInSearchOrder())
            for (engine::GameObject* root : scene->GetRootGameObjects())
                if (auto* found = FindActiveBySuffix(*root, suffix))
                    return found;
        return nullptr;
    }
    engine::GameObject* found = engine::ui::UiQuery::Find(path);
    return found && found->activeInHierarchy() ? found : nullptr;
}
} // namespace

std::shared_ptr<engine::ManualSystemClock> PlayScript::MakeClock(int64_t epochSeconds)
{
    return std::make_shared<engine::ManualSystemClock>(
        engine::ISystemClock::TimePoint(std::chrono::seconds(epochSeconds)));
}

bool PlayScript::Load(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
    {
        std::fprintf(stderr, "cretavale: cannot read the script %s\n", file.string().c_str());
        return false;
    }
    static const std::vector<std::string> commands = {"press", "press-while", "press-if", "wait",        "gone",
                                                      "dig",   "seconds",     "advance",  "close",       "dump",
                                                      "when",  "end"};
    std::string text;
    for (int number = 1; std::getline(in, text); ++number)
    {
        const std::string code = text.substr(0, text.find('#'));
        std::istringstream words(code);
        Line line;
        line.number = number;
        if (!(words >> line.command))
            continue;
        std::getline(words >> std::ws, line.argument);
        while (!line.argument.empty() && (line.argument.back() == ' ' || line.argument.back() == '\r'))
            line.argument.pop_back();
        line.text = line.command + (line.argument.empty() ? "" : " " + line.argument);
        bool known = false;
        for (const auto& command : commands)
            known |= command == line.command;
        const bool needsArgument = line.command != "close" && line.command != "dump" &&
                                   line.command != "end";
        if (!known || needsArgument == line.argument.empty())
        {
            std::fprintf(stderr, "cretavale: %s:%d: not a script command: %s\n", file.string().c_str(), number,
                         text.c_str());
            return false;
        }
        lines_.push_back(std::move(line));
    }
    int open = 0;
    for (const Line& line : lines_)
        if ((open += line.command == "when" ? 1 : line.command == "end" ? -1 : 0) < 0)
            break;
    if (open != 0)
    {
        std::fprintf(stderr, "cretavale: %s: every \"when\" needs its \"end\"\n", file.string().c_str());
        return false;
    }
    return true;
}

bool PlayScript::Run(engine::Engine& engine, engine::ManualSystemClock& clock, const std::atomic<bool>* stop)
{
    auto stopped = [&] { return engine.QuitRequested() || (stop && stop->load()); };
    // One frame; the clock moves with it, and a short real pause lets the database's worker answer.
    auto frame = [&]
    {
        engine.Step(FrameSeconds);
        clock.Advance(std::chrono::microseconds(16667));
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    };
    auto frames = [&](int count)
    {
        for (int i = 0; i < count && !stopped(); ++i)
            frame();
    };
    // Frames until `done` holds; false when `limit` frames ran first.
    auto until = [&](const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            if (stopped())
                return false;
            frame();
        }
        return done();
    };
    auto say = [](const std::string& text) { engine::Log::Info("script: " + text); };
    // A tap at a point of the UI's screen, and what took its click (nothing, or no mouse could click there).
    // Headless straight into the event system. With the window's mouse: moved there and pressed, a frame,
    // released, a frame; the click is read in that frame's input phase, right after the window handed the
    // release to the event system (the object a click closes may be gone by the frame's end).
    struct Click
    {
        std::vector<const engine::GameObject*> chain; // what took it and everything above it
        std::string path;
        std::string name;
        bool outside = false; // outside the window's picture: no mouse can click there
    };
    Click mouseClick;
    bool awaitingClick = false;
    engine::Subscription clickHook;
    auto record = [](engine::GameObject* clicked)
    {
        Click click;
        if (!clicked)
            return click;
        click.path = PathOf(*clicked);
        click.name = clicked->name();
        for (const engine::GameObject* up = clicked; up; up = up->parent())
            click.chain.push_back(up);
        return click;
    };
    if (mouse_)
    {
        say("every tap is a click of the window's mouse");
        clickHook = engine.InputPhase().Subscribe(
            [&]
            {
                if (!awaitingClick)
                    return;
                awaitingClick = false;
                mouseClick = record(engine::ui::EventSystem::Current().LastClicked(0));
            });
    }
    auto tapAt = [&](engine::Vector2 at) -> Click
    {
        if (!mouse_)
            return record(engine::ui::PlayerTouch::Tap(at).clicked);
        if (!mouse_->Queue(Mouse::Action::Move, at) || !mouse_->Queue(Mouse::Action::Press, at))
        {
            Click none;
            none.outside = true;
            return none;
        }
        frame();
        mouseClick = {};
        if (!mouse_->Queue(Mouse::Action::Release, at))
            return {};
        awaitingClick = true;
        frame();
        awaitingClick = false;
        return mouseClick;
    };
    // A tap at the widget's centre; it counts when the widget (or something inside it) took it, or the guided
    // tutorial's tap zone, which lies over the widget the finger points at and passes the tap on.
    std::string lastTap; // what took the last tap, for the failure's message
    auto press = [&](const std::string& path)
    {
        engine::GameObject* target = Shown(engine, path);
        if (!target)
            return false;
        // A widget's centre; an object of the 3D scene (a museum object's reward balloons) where the camera
        // shows it.
        engine::Vector2 at = engine::ui::PlayerTouch::CenterOf(*target);
        if (!target->GetComponent<engine::ui::RectTransform>() && engine::Camera::main())
        {
            const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(target->transform().position());
            at = {screen.x, screen.y};
        }
        engine::GameObject* over = engine::ui::EventSystem::Current().RaycastAt(at).gameObject;
        const std::string overPath = over ? PathOf(*over) : "";
        const Click tap = tapAt(at);
        lastTap = (tap.outside            ? std::string("nothing: no mouse can click outside the window's picture")
                   : !tap.path.empty()    ? tap.path
                   : !overPath.empty()    ? "nothing, over " + overPath
                                          : "nothing") +
                  " at " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) +
                  " of " + std::to_string(engine::ui::Screen::width()) + "x" +
                  std::to_string(engine::ui::Screen::height());
        for (const engine::GameObject* up : tap.chain)
            if (up == target)
                return true;
        return tap.name == "TutorialTapZone";
    };

    // Every widget that shows and takes taps.
    auto dump = [&]
    {
        for (engine::Scene* scene : engine.Scenes().ScenesInSearchOrder())
            for (engine::GameObject* root : scene->GetRootGameObjects())
                if (root->activeInHierarchy())
                    for (auto* widget : root->GetComponentsInChildren<engine::ui::Selectable>())
                        if (widget->IsInteractable())
                            say("shows " + PathOf(widget->gameObject()));
    };
    for (size_t index = 0; index < lines_.size(); ++index)
    {
        const Line& line = lines_[index];
        if (stopped())
            return false;
        const std::string number = std::to_string(line.number);
        say("step " + number + ": " + line.text);
        std::string failure;
        const std::string& path = line.argument;
        if (line.command == "press")
        {
            // Shown first, then a frame for its layout; a tap that something covers is tried again, for the same
            // game time with the mouse (whose click takes two frames of its own).
            if (!until([&] { return Shown(engine, path) != nullptr; }, PatientFrames))
                failure = path + " never showed";
            else if (!until(
                    [&]
                    {
                        frame();
                        return press(path);
                    },
                    mouse_ ? PatientFrames * 2 / 3 : PatientFrames))
                failure = "nothing takes a tap at " + path + " (the last tap went to " + lastTap + ")";
        }
        else if (line.command == "press-if")
        {
            if (until([&] { return Shown(engine, path) != nullptr; }, BriefFrames))
            {
                frame();
                press(path);
            }
        }
        else if (line.command == "press-while")
        {
            int presses = 0;
            if (!until([&] { return Shown(engine, path) != nullptr; }, PatientFrames))
                failure = path + " never showed";
            while (failure.empty() && Shown(engine, path) && presses < 50 && !stopped())
            {
                frames(2);
                if (press(path))
                    ++presses;
                frames(2);
            }
            if (failure.empty() && Shown(engine, path))
                failure = path + " still shows after 50 taps";
        }
        else if (line.command == "wait")
        {
            if (!until([&] { return Shown(engine, path) != nullptr; }, PatientFrames))
                failure = path + " never showed";
        }
        else if (line.command == "gone")
        {
            if (!until([&] { return Shown(engine, path) == nullptr; }, PatientFrames))
                failure = path + " still shows";
        }
        else if (line.command == "dig")
        {
            int taps = std::stoi(path);
            // Cells a tap from the camera did not reach (something stands in front of them): the next tap aims at
            // another cell over the same find.
            std::set<const Digsite::BlockSlot*> missed;
            int tapped = 0;
            for (int tap = 0; tap < taps && failure.empty() && !stopped(); ++tap)
            {
                // The topmost standing cell over a find still hidden, tapped from the camera as a finger taps it.
                Digsite::BlockSlot* aim = nullptr;
                auto* controller = engine::FindObjectOfType<Digsite::DigsiteController>();
                if (controller && engine::Camera::main())
                    for (auto* find : controller->CreatedCollectableControllers())
                        if (find->IsHidden())
                            for (Digsite::BlockSlot* slot : controller->CollectableBlocks().at(&find->gameObject()))
                                if (slot->hasBlock && slot->block && !missed.contains(slot) &&
                                    (!aim || slot->gridCoordenates.y > aim->gridCoordenates.y))
                                    aim = slot;
                if (!aim && !missed.empty())
                {
                    missed.clear(); // every cell left was missed once: try them all again
                    --tap;
                    continue;
                }
                if (!aim)
                    break; // every find is free
                const engine::Vector3 at =
                    engine::Camera::main()->WorldToScreenPoint(aim->position + engine::Vector3{0, 0.2f, 0});
                tapAt({at.x, at.y});
                ++tapped;
                frame();
                if (aim->hasBlock && aim->block && !aim->block->IsShaking() && !aim->block->IsDestroyed())
                    missed.insert(aim);
                until([&] { return !aim->hasBlock || !aim->block || !aim->block->IsShaking(); }, BriefFrames);
            }
            say("dug " + std::to_string(tapped) + " taps");
        }
        else if (line.command == "seconds")
            frames(static_cast<int>(std::stod(path) * 60));
        else if (line.command == "advance")
        {
            clock.Advance(std::chrono::seconds(std::stoll(path)));
            frame();
        }
        else if (line.command == "dump")
            dump();
        else if (line.command == "when")
        {
            // The lines up to the matching "end" run only when PATH shows within 2 s (a second box in the lab).
            if (!until([&] { return Shown(engine, path) != nullptr; }, BriefFrames))
                for (int depth = 1; depth > 0 && index + 1 < lines_.size();)
                {
                    ++index;
                    depth += lines_[index].command == "when" ? 1 : lines_[index].command == "end" ? -1 : 0;
                }
        }
        else if (line.command == "close")
        {
            say("clock " + std::to_string(engine::SystemClock::EpochSeconds()));
            say("done " + number);
            // The window's close button when there is a window.
            if (mouse_)
                mouse_->QueueClose();
            else
                engine::Application::Quit();
            frame();
            return true;
        }
        if (!failure.empty() || stopped())
        {
            if (failure.empty())
                failure = "the game ended first";
            say("failed at " + number + ": " + failure);
            dump(); // what the player could have tapped instead
            return false;
        }
        say("done " + number);
        frames(60);
        // What the step queued on the databases is written once a request queued after it has been carried out
        // (each database's queue runs in order).
        std::vector<std::shared_ptr<QuillGames::Database::AsyncDatabaseRequest>> marks;
        QuillGames::Database::SQLDatabase::ForEachInstance([&](QuillGames::Database::SQLDatabase& database)
                                               { marks.push_back(database.EnqueueExecuteRequest("SELECT 1")); });
        if (!until(
                [&]
                {
                    for (const auto& mark : marks)
                        if (!mark->Success() && !mark->IsFailed())
                            return false;
                    return true;
                },
                PatientFrames))
        {
            say("failed at " + number + ": the databases did not catch up");
            return false;
        }
        say("committed " + number);
        say("clock " + std::to_string(engine::SystemClock::EpochSeconds()));
    }
    return true;
}

} // namespace Cretavale::App
