/*
 * Checks how long engine-owned subsystems live: they are fresh for each engine, outlast the scenes
 * at shutdown and are destroyed in reverse order of creation. The fixture tests reach the
 * subsystems through static calls and then restart or end the engine. The last test drives the
 * EngineParts container directly, without an engine.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/platform/PlatformShell.h"
#include "engine/ui/core/Screen.h"
#include "support/TestEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

class EnginePartsTest : public testing_support::EngineTest
{
};

// What one run sets in a subsystem the engine owns is gone with that engine.
TEST_F(EnginePartsTest, EachEngineStartsWithFreshSubsystems)
{
    // The test keeps its own references, so after the restart the address comparisons still run
    // against live objects whose addresses cannot have been reused.
    auto shell = std::make_shared<engine::RecordingShell>();
    auto backend = std::make_shared<engine::audio::RecordingBackend>();
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::function<bool()> changed;
    };
    const std::vector<Case> cases = {
        {"screen", [] { engine::ui::Screen::SetSize(123, 45); }, [] { return engine::ui::Screen::width() == 123; }},
        {"templates", [] { engine::Prefabs::Register("Tests.PerRun", [](engine::GameObject*) { return nullptr; }); },
         [] { return engine::Prefabs::Has("Tests.PerRun"); }},
        {"platform shell", [&] { engine::PlatformShell::Set(shell); },
         [&] { return &engine::PlatformShell::Current() == shell.get(); }},
        {"sound", [&] { engine::audio::Audio::SetBackend(backend); },
         [&] { return &engine::audio::Audio::Backend() == backend.get(); }},
    };
    for (const auto& each : cases)
    {
        // Confirming the change took hold first gives the check after the restart its meaning; a
        // setter that did nothing would pass that one.
        each.change();
        EXPECT_TRUE(each.changed()) << each.name;
    }
    RestartEngine();
    for (const auto& each : cases)
        EXPECT_FALSE(each.changed()) << each.name << " is the earlier engine's";
}

// The subsystems outlive the scenes: a component going with the engine's end still finds them.
TEST_F(EnginePartsTest, TheScenesGoBeforeTheSubsystems)
{
    struct Leaving : engine::Behaviour
    {
        // Shared with the test, because the component is gone by the time the flag is read.
        std::shared_ptr<bool> sawTemplate;
        void OnDestroy() override { *sawTemplate = engine::Prefabs::Has("Tests.Leaving"); }
    };
    engine::Prefabs::Register("Tests.Leaving", [](engine::GameObject*) { return nullptr; });
    // Starts false, so it turns true only if OnDestroy ran and still found the template.
    auto saw = std::make_shared<bool>(false);
    engine::GameObject::Create("Leaving")->AddComponent<Leaving>()->sawTemplate = saw;
    Step();
    engine_.reset();
    EXPECT_TRUE(*saw);
}

struct First
{
    // Null until the test sets it, so a part destroyed before then records nothing.
    std::vector<std::string>* gone = nullptr;
    ~First()
    {
        if (gone)
            gone->push_back("first");
    }
};
struct Second
{
    std::vector<std::string>* gone = nullptr;
    ~Second()
    {
        if (gone)
            gone->push_back("second");
    }
};

TEST(EngineParts, GoNewestFirstAndAreMadeOnce)
{
    // Declared outside the block because the parts write to it from their destructors when the
    // block ends.
    std::vector<std::string> gone;
    {
        engine::EngineParts parts;
        // Find looks without creating; Get creates on first use and afterwards returns the same
        // object, which is why the count below is two after three Get calls.
        EXPECT_EQ(parts.Find<First>(), nullptr);
        parts.Get<First>().gone = &gone;
        parts.Get<Second>().gone = &gone;
        EXPECT_EQ(&parts.Get<First>(), parts.Find<First>());
        EXPECT_EQ(parts.Count(), 2u);
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"second", "first"}));
}

} // namespace
