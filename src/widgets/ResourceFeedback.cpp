/*
 * Plays bursts of reward icons that pop up at a position, optionally fly to the sink's own object,
 * fade out and are destroyed. Play creates the icons and stores them as a flight in flights_;
 * Update counts down each flight's wait and calls Advance to move it through its phases. Several
 * flights can overlap, each with its own copy of the config. Tweens do the motion, while the
 * flight only times when they start. Release ends a flight, either when it has run its course or
 * when the sink is disabled.
 */
#include "widgets/ResourceFeedback.h"

#include "audio/AudioManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "widgets/MuseumSeams.h"

#include <random>

namespace Cretavale::Widgets
{

namespace
{
std::mt19937& Draws()
{
    // One generator with a fixed seed serves all sinks, so the sequence of offsets repeats from
    // run to run. It is handed out by reference, since a copy would repeat the same draws.
    static std::mt19937 draws(20261231);
    return draws;
}

// Gives null once the icon's object is gone, so callers must check.
engine::ui::Image* ImageOf(engine::Handle<engine::GameObject>& icon)
{
    engine::GameObject* object = icon.Get();
    return object ? object->GetComponent<engine::ui::Image>() : nullptr;
}

// Fades the icon's picture to `alpha` over `seconds`.
void FadeTo(engine::Handle<engine::GameObject>& icon, float alpha, float seconds, engine::Ease ease)
{
    engine::ui::Image* image = ImageOf(icon);
    if (!image)
        return;
    engine::Handle<engine::ui::Image> handle(image);
    // The tween holds a handle, not a raw pointer, because the image can vanish before it ends.
    // SetTarget ties it to the image so that Release can kill it.
    engine::Tweens::To([handle]() mutable { return handle.Get() ? handle.Get()->color().a : 0.0f; },
                       [handle](float a) mutable
                       {
                           if (auto* target = handle.Get())
                           {
                               engine::Color color = target->color();
                               color.a = a;
                               target->SetColor(color);
                           }
                       },
                       alpha, seconds)
        .SetEase(ease)
        .SetTarget(image);
}
} // namespace

const char* ResourceFeedbackGroupName(ResourceFeedbackGroup group)
{
    switch (group)
    {
    case ResourceFeedbackGroup::NONE: return "NONE";
    case ResourceFeedbackGroup::SOFT_CURRENCY: return "SOFT_CURRENCY";
    case ResourceFeedbackGroup::HARD_CURRENCY: return "HARD_CURRENCY";
    case ResourceFeedbackGroup::MUSEUM_CURRENCY: return "MUSEUM_CURRENCY";
    case ResourceFeedbackGroup::EXPERIENCE: return "EXPERIENCE";
    case ResourceFeedbackGroup::SCIENTIST: return "SCIENTIST";
    case ResourceFeedbackGroup::POWER_UP_RADAR: return "POWER_UP_RADAR";
    case ResourceFeedbackGroup::DIGSITE_ENERGY: return "DIGSITE_ENERGY";
    case ResourceFeedbackGroup::DNA: return "DNA";
    }
    // Reached only by a value outside the enumerators; a new group needs its own case above or it
    // reads as "NONE".
    return "NONE";
}

void ResourceFeedbackSink::OnEnable()
{
    if (auto service = ServiceLocator::GameServices::GetService<IResourceFeedbackService>())
        service->RegisterFeedbackSink(*this);
}

void ResourceFeedbackSink::OnDisable()
{
    if (auto service = ServiceLocator::GameServices::GetService<IResourceFeedbackService>())
        service->DeregisterFeedbackSink(*this);
    // Unfinished flights are cut short here: with the sink disabled, no Update should be relied on
    // to clean up their icons.
    for (auto& [running, flight] : flights_)
        Release(flight);
    flights_.clear();
}

void ResourceFeedbackSink::Play(engine::Vector3 from, const ResourceFeedbackConfig& config, engine::GameObject& canvas)
{
    // A fresh key for each call, so a new burst does not replace one still running.
    const int32_t running = feedbackId++;
    Flight& flight = flights_[running];
    flight.config = config;
    // A negative spread is raised to 0 because the distribution needs its lower bound not to
    // exceed its upper one.
    const float spread = std::max(0.0f, config.SpawnPositionSpreadFactor);
    std::uniform_real_distribution<float> offset(-spread, spread);
    for (int32_t i = 0; i < config.IconAmount; ++i)
    {
        engine::ui::Image* image = engine::ui::UiBuilder::CreateImage(
            canvas, "FeedbackIcon", {IconSide, IconSide}, config.IconColor, config.Icon);
        engine::GameObject& icon = image->gameObject();
        icon.transform().SetPosition(from);
        // Icons start with no size and no opacity, and the tweens below bring in both.
        icon.transform().localScale = {0, 0, 0};
        engine::Color clear = config.IconColor;
        clear.a = 0;
        image->SetColor(clear);
        // Separate draws for x and y scatter the icons over a square: a spread of 50 gives each
        // axis an offset from -50 to 50.
        const float rx = offset(Draws());
        const float ry = offset(Draws());
        engine::Tweens::MoveTo(icon.transform(), from + engine::Vector3{rx, ry, 0}, SpawnSeconds)
            .SetEase(engine::Ease::OutBack);
        engine::Tweens::ScaleTo(icon.transform(), config.IconBigSize, config.IconScaleTime).SetEase(engine::Ease::OutBack);
        flight.icons.emplace_back(&icon);
        FadeTo(flight.icons.back(), config.IconColor.a, 0.01f, engine::Ease::Linear);
    }
    flight.wait = config.CooldownAfterSpawning;
}

void ResourceFeedbackSink::Update()
{
    const float dt = static_cast<float>(engine::Time::deltaTime());
    for (auto it = flights_.begin(); it != flights_.end();)
    {
        Flight& flight = it->second;
        flight.wait -= dt;
        // A long frame catches up in one go, as steps add to wait instead of resetting it. If
        // BetweenIcons were 0.1, a wait of -0.25 would launch three icons, at -0.25, -0.15 and
        // -0.05, and leave 0.05.
        while (flight.wait <= 0 && flight.phase != Phase::Releasing)
            Advance(flight);
        if (flight.phase == Phase::Releasing && flight.wait <= 0)
        {
            Release(flight);
            // Erasing returns the next flight, so the iterator moves on only in the other branch.
            it = flights_.erase(it);
        }
        else
            ++it;
    }
}

void ResourceFeedbackSink::Advance(Flight& flight)
{
    switch (flight.phase)
    {
    case Phase::Cooldown:
        // Without MoveToTarget the icons fade where they popped up.
        flight.phase = flight.config.MoveToTarget ? Phase::Flying : Phase::Fading;
        flight.next = 0;
        flight.wait = 0;
        return;
    case Phase::Flying:
        if (flight.next >= flight.icons.size())
        {
            // The wait is left as it is, at or below 0, so Update goes straight on to the first
            // fade in the same frame.
            flight.phase = Phase::Fading;
            flight.next = 0;
            return;
        }
        // An icon that no longer exists is skipped but still uses up its time slot.
        if (engine::GameObject* icon = flight.icons[flight.next].Get())
        {
            if (!flight.config.SoundEffect.empty())
                AudioManager::PlaySFX(AudioManager::LoadClip(flight.config.SoundEffect), 1);
            const float seconds = flight.config.IconToHudTime;
            // The target position is read once at launch, so an icon in flight does not follow a
            // sink that moves.
            engine::Tweens::MoveTo(icon->transform(), gameObject().transform().position(), seconds)
                .SetEase(engine::Ease::OutCubic);
            engine::Tweens::ScaleTo(icon->transform(), flight.config.IconSmallSize, seconds).SetEase(engine::Ease::OutCubic);
            engine::Tweens::RotateTo(icon->transform(), flight.config.IconRotation, seconds);
        }
        ++flight.next;
        flight.wait += BetweenIcons;
        return;
    case Phase::Fading:
        if (flight.next >= flight.icons.size())
        {
            // The last fade ends before the icons go.
            flight.phase = Phase::Releasing;
            flight.wait += flight.icons.empty() ? 0 : FadeSeconds;
            return;
        }
        // Fading follows the launch rhythm, not the arrival: with 5 icons, each begins to fade
        // five BetweenIcons after its own launch, whatever IconToHudTime is.
        FadeTo(flight.icons[flight.next], 0, FadeSeconds, engine::Ease::InQuad);
        ++flight.next;
        flight.wait += BetweenIcons;
        return;
    case Phase::Releasing:
        return;
    }
}

void ResourceFeedbackSink::Release(Flight& flight)
{
    for (auto& icon : flight.icons)
        if (engine::GameObject* object = icon.Get())
        {
            // Tweens are killed before the object is destroyed, so that none goes on working on
            // it: the motion ones by transform, the fade by image.
            engine::Tweens::Kill(&object->transform());
            if (auto* image = object->GetComponent<engine::ui::Image>())
                engine::Tweens::Kill(image);
            engine::GameObject::Destroy(object);
        }
    // Emptying the list makes a second Release of the same flight harmless.
    flight.icons.clear();
}

// Counts stored handles, including any whose object is already gone; IconPositions leaves those
// out, so its result can be shorter.
size_t ResourceFeedbackSink::IconsInFlight() const
{
    size_t count = 0;
    for (const auto& [running, flight] : flights_)
        count += flight.icons.size();
    return count;
}

std::vector<engine::Vector3> ResourceFeedbackSink::IconPositions() const
{
    std::vector<engine::Vector3> positions;
    for (const auto& [running, flight] : flights_)
        for (const auto& icon : flight.icons)
            if (const engine::GameObject* object = icon.Get())
                positions.push_back(object->transform().position());
    return positions;
}

} // namespace Cretavale::Widgets
