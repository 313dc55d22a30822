#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Image;
struct Sprite;
} // namespace engine::ui

namespace Cretavale::Widgets
{

// Which kind of counter receives a feedback.
enum class ResourceFeedbackGroup
{
    NONE = 0,
    SOFT_CURRENCY = 1,
    HARD_CURRENCY = 2,
    MUSEUM_CURRENCY = 3,
    EXPERIENCE = 4,
    SCIENTIST = 5,
    POWER_UP_RADAR = 6,
    DIGSITE_ENERGY = 7,
    DNA = 8,
};

const char* ResourceFeedbackGroupName(ResourceFeedbackGroup group);

struct ResourceFeedbackId
{
    static constexpr const char* HUD_SC = "hud_sc";
    static constexpr const char* HUD_HC = "hud_hc";
    static constexpr const char* HUD_MC = "hud_mc";
    static constexpr const char* HUD_XP = "hud_xp";
    static constexpr const char* HUD_DNA = "hud_dna";
    static constexpr const char* QUEST_SC = "quest_sc";
    static constexpr const char* QUEST_HC = "quest_hc";
    static constexpr const char* QUEST_MC = "quest_mc";
    static constexpr const char* LAB_SCIENTIST = "lab_scientist";
    static constexpr const char* HUD_SCIENTIST = "hud_scientist";
    static constexpr const char* QUEST_POWER_UP_RADAR = "quest_power_up_radar";
    static constexpr const char* DIGSITE_ENERGY = "digsite_energy";
    static constexpr const char* REPEATED_FOSSIL_REVEAL_DNA = "repeated_fossil_reveal_dna";
};

struct ResourceFeedbackSinkId
{
    static constexpr const char* HUD_SC_HOLDER = "hud_sc_holder";
    static constexpr const char* HUD_HC_HOLDER = "hud_hc_holder";
    static constexpr const char* HUD_MC_HOLDER = "hud_mc_holder";
    static constexpr const char* HUD_XP_HOLDER = "hud_level_holder";
    static constexpr const char* LAB_SCIENTIST_HOLDER = "lab_scientist_holder";
    static constexpr const char* LAB_ICON = "lab_icon";
    static constexpr const char* DIGSITE_ENERGY_SLIDER = "digsite_energy_slider";
    static constexpr const char* EXPEDITION_ICON = "expedition_icon";
    static constexpr const char* REPEATED_FOSSIL_REVEAL_DNA_HOLDER = "repeated_fossil_dna_holder";
};

// One feedback: which counters receive it, its icon and how the burst moves.
struct ResourceFeedbackConfig
{
    std::string Id;
    ResourceFeedbackGroup Group = ResourceFeedbackGroup::NONE;
    // The icon's picture; without one a square in IconColor.
    std::shared_ptr<engine::ui::Sprite> Icon;
    engine::Color IconColor{1, 1, 1, 1};
    // A sound resource played as each icon starts flying; empty for none.
    std::string SoundEffect;
    bool MoveToTarget = true;
    float SpawnPositionSpreadFactor = 8;
    int32_t IconAmount = 10;
    float IconBigSize = 2;
    float IconSmallSize = 0.4f;
    float IconScaleTime = 0.2f;
    float CooldownAfterSpawning = 1;
    float IconToHudTime = 0.75f;
    engine::Vector3 IconRotation{0, 0, 15};
};

// A counter on the HUD that receives flying icons: registered with the feedback service while enabled. Each
// feedback pops its icons out around where the reward came from, waits, flies them one by one to the counter,
// fades them and lets them go; several may run at once, each under its own running id.
class ResourceFeedbackSink final : public engine::Behaviour
{
public:
    static constexpr float IconSide = 48;
    static constexpr float SpawnSeconds = 0.5f;
    static constexpr float BetweenIcons = 0.1f;
    static constexpr float FadeSeconds = 0.3f;

    std::string id;
    ResourceFeedbackGroup group = ResourceFeedbackGroup::NONE;

    // Starts a feedback from `from` with its icons on `canvas`.
    void Play(engine::Vector3 from, const ResourceFeedbackConfig& config, engine::GameObject& canvas);
    size_t FeedbacksInFlight() const { return flights_.size(); }
    size_t IconsInFlight() const;
    // Every icon's position now, for tests and the QA panel.
    std::vector<engine::Vector3> IconPositions() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class Phase
    {
        Cooldown,
        Flying,
        Fading,
        Releasing,
    };
    struct Flight
    {
        ResourceFeedbackConfig config;
        std::vector<engine::Handle<engine::GameObject>> icons;
        Phase phase = Phase::Cooldown;
        float wait = 0;
        size_t next = 0;
    };
    void Advance(Flight& flight);
    static void Release(Flight& flight);

    int32_t feedbackId = 0;
    std::map<int32_t, Flight> flights_;
};

} // namespace Cretavale::Widgets
