/*
 * Plays the effect of a resource flying to its place on the screen. Sinks register under an id and
 * usually a group; a ShowFeedback call resolves a configuration, then a sink, and hands both to
 * the sink's Play together with a parent on the service's own canvas. The overloads funnel into
 * the last one, which takes a ready configuration and sink, and failed lookups by id or group are
 * logged and dropped. Sinks and canvas are held through handles that are checked at use, since
 * they may be destroyed at any time.
 */
#include "museum/feedback/ResourceFeedbackService.h"

#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/CanvasScaler.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "screens/CanvasHelper.h"

#include <algorithm>

namespace Cretavale::Museum
{

using Widgets::ResourceFeedbackConfig;
using Widgets::ResourceFeedbackGroup;
using Widgets::ResourceFeedbackId;
using Widgets::ResourceFeedbackSink;

namespace
{
constexpr const char* Channel = "ResourceFeedback";

// Builds one configuration. A null credit means there is no sprite to look up, so the icon stays
// empty and the given colour applies.
ResourceFeedbackConfig Make(const char* id, ResourceFeedbackGroup group, const char* credit, engine::Color colour)
{
    ResourceFeedbackConfig config;
    config.Id = id;
    config.Group = group;
    config.IconColor = colour;
    if (credit)
        if (auto credits = ServiceLocator::GameServices::GetService<CreditsService>())
            if ((config.Icon = credits->GetCreditSprite(credit)))
                config.IconColor = {1, 1, 1, 1};
    config.SoundEffect = group == ResourceFeedbackGroup::SOFT_CURRENCY ? "Audio/GetCurrency" : "";
    return config;
}
} // namespace

std::shared_ptr<ResourceFeedbackConfigCache> ResourceFeedbackConfigCache::Create()
{
    const engine::Color gold{0.95f, 0.75f, 0.2f, 1}, gem{0.35f, 0.75f, 0.95f, 1}, flask{0.55f, 0.85f, 0.45f, 1},
        star{0.98f, 0.9f, 0.45f, 1}, dna{0.8f, 0.45f, 0.9f, 1}, energy{0.95f, 0.55f, 0.2f, 1};
    std::vector<ResourceFeedbackConfig> list{
        Make(ResourceFeedbackId::HUD_SC, ResourceFeedbackGroup::SOFT_CURRENCY, CreditsNames::SC, gold),
        Make(ResourceFeedbackId::HUD_HC, ResourceFeedbackGroup::HARD_CURRENCY, CreditsNames::HC, gem),
        Make(ResourceFeedbackId::HUD_MC, ResourceFeedbackGroup::MUSEUM_CURRENCY, CreditsNames::MC, flask),
        Make(ResourceFeedbackId::HUD_XP, ResourceFeedbackGroup::EXPERIENCE, nullptr, star),
        Make(ResourceFeedbackId::HUD_DNA, ResourceFeedbackGroup::DNA, nullptr, dna),
        Make(ResourceFeedbackId::QUEST_SC, ResourceFeedbackGroup::SOFT_CURRENCY, CreditsNames::SC, gold),
        Make(ResourceFeedbackId::QUEST_HC, ResourceFeedbackGroup::HARD_CURRENCY, CreditsNames::HC, gem),
        Make(ResourceFeedbackId::QUEST_MC, ResourceFeedbackGroup::MUSEUM_CURRENCY, CreditsNames::MC, flask),
        Make(ResourceFeedbackId::LAB_SCIENTIST, ResourceFeedbackGroup::SCIENTIST, CreditsNames::SCIENTISTS, gem),
        Make(ResourceFeedbackId::HUD_SCIENTIST, ResourceFeedbackGroup::SCIENTIST, CreditsNames::SCIENTISTS, gem),
        Make(ResourceFeedbackId::QUEST_POWER_UP_RADAR, ResourceFeedbackGroup::POWER_UP_RADAR, nullptr, energy),
        Make(ResourceFeedbackId::DIGSITE_ENERGY, ResourceFeedbackGroup::DIGSITE_ENERGY, nullptr, energy),
        Make(ResourceFeedbackId::REPEATED_FOSSIL_REVEAL_DNA, ResourceFeedbackGroup::DNA, nullptr, dna),
    };
    // Quest rewards come in a few large icons; the energy refill drops in place.
    for (auto& config : list)
        if (config.Id.rfind("quest_", 0) == 0)
            config.IconAmount = 6;
    return std::make_shared<ResourceFeedbackConfigCache>(std::move(list));
}

ResourceFeedbackConfigCache::ResourceFeedbackConfigCache(std::vector<ResourceFeedbackConfig> list)
{
    // Configurations are keyed by their own Id; for a repeated id the later entry replaces the
    // earlier one.
    for (auto& config : list)
        configs.insert_or_assign(config.Id, std::move(config));
}

const ResourceFeedbackConfig* ResourceFeedbackConfigCache::TryGetConfig(const std::string& id) const
{
    auto it = configs.find(id);
    // The pointer leads into the cache's own entry, so it must not be kept beyond the cache's
    // life.
    return it == configs.end() ? nullptr : &it->second;
}

ResourceFeedbackService::ResourceFeedbackService(std::shared_ptr<IResourceFeedbackConfigCache> theConfigs)
    : configs(std::move(theConfigs))
{
    auto* overlay = engine::ui::UiBuilder::CreateCanvas(CanvasName, SortingOrder);
    engine::GameObject& object = overlay->gameObject();
    if (auto* scaler = object.GetComponent<engine::ui::CanvasScaler>())
        scaler->matchWidthOrHeight = 0.5f;
    object.AddComponent<CanvasHelper>(); // the icons fly inside the safe area
    // The canvas outlives scene changes, as the service does, which is why the destructor has to
    // destroy it.
    engine::GameObject::DontDestroyOnLoad(&object);
    canvas = engine::Handle<engine::GameObject>(&object);
}

ResourceFeedbackService::~ResourceFeedbackService()
{
    // The handle gives null if the canvas object is already gone, for example during engine
    // shutdown, and then there is nothing to destroy.
    if (engine::GameObject* object = canvas.Get())
        engine::GameObject::Destroy(object);
}

void ResourceFeedbackService::RegisterFeedbackSink(ResourceFeedbackSink& sink)
{
    // A new sink takes over an id from a living one. The earlier sink is removed completely,
    // because otherwise it would stay in its group's list and SinkFor could still choose it once
    // the new sink is gone.
    if (auto it = feedbackSinksById.find(sink.id); it != feedbackSinksById.end())
        if (ResourceFeedbackSink* earlier = it->second.Get(); earlier && earlier != &sink)
            DeregisterFeedbackSink(*earlier);
    feedbackSinksById[sink.id] = engine::Handle<ResourceFeedbackSink>(&sink);
    // A sink in group NONE can be reached by its id or by pointer, but not through a group.
    if (sink.group != ResourceFeedbackGroup::NONE)
        feedbackSinksByType[sink.group].emplace_back(&sink);
}

void ResourceFeedbackService::DeregisterFeedbackSink(ResourceFeedbackSink& sink)
{
    auto it = feedbackSinksById.find(sink.id);
    // Only the current holder of the id is removed. If B has replaced A under the same id, a late
    // deregistration of A finds B here and leaves it registered; A's group entry went when B took
    // over.
    if (it == feedbackSinksById.end() || it->second.Get() != &sink)
        return;
    feedbackSinksById.erase(it);
    // Handles of destroyed sinks are swept out in the same pass. Every entry of this sink goes,
    // also when it was registered more than once.
    if (auto group = feedbackSinksByType.find(sink.group); group != feedbackSinksByType.end())
        std::erase_if(group->second, [&](const auto& handle) { return !handle.Get() || handle.Get() == &sink; });
}

ResourceFeedbackSink* ResourceFeedbackService::SinkFor(ResourceFeedbackGroup group) const
{
    auto it = feedbackSinksByType.find(group);
    if (it == feedbackSinksByType.end())
        return nullptr;
    // Searched from the back, so the latest registered living sink wins. With A and then B in a
    // group, B is used, and A takes over again when B is deregistered or destroyed.
    for (auto sink = it->second.rbegin(); sink != it->second.rend(); ++sink)
        if (ResourceFeedbackSink* alive = sink->Get())
            return alive;
    return nullptr;
}

void ResourceFeedbackService::ShowFeedback(engine::Vector3 from, const std::string& feedbackId,
                                           const std::string& sinkId)
{
    // A missing cache is treated like an unknown id: the error is logged and nothing plays.
    const ResourceFeedbackConfig* config = configs ? configs->TryGetConfig(feedbackId) : nullptr;
    if (!config)
    {
        engine::Log::Error("Could not find ResourceFeedbackConfig with id '" + feedbackId + "'", Channel);
        return;
    }
    ShowFeedback(from, *config, sinkId);
}

void ResourceFeedbackService::ShowFeedback(engine::Vector3 from, const std::string& feedbackId,
                                           ResourceFeedbackSink* sink)
{
    const ResourceFeedbackConfig* config = configs ? configs->TryGetConfig(feedbackId) : nullptr;
    if (!config)
    {
        engine::Log::Error("Could not find ResourceFeedbackConfig with id '" + feedbackId + "'", Channel);
        return;
    }
    // A null sink is passed on as it is and skipped quietly by the last overload, unlike a sink id
    // that is not found, which is logged.
    ShowFeedback(from, *config, sink);
}

void ResourceFeedbackService::ShowFeedback(engine::Vector3 from, const ResourceFeedbackConfig& config,
                                           const std::string& sinkId)
{
    // An empty sink id means that the configuration's group chooses the target.
    if (sinkId.empty())
    {
        ResourceFeedbackSink* sink = SinkFor(config.Group);
        if (!sink)
        {
            engine::Log::Error(std::string("Could not find ResourceFeedbackSink with group '") +
                                   Widgets::ResourceFeedbackGroupName(config.Group) + "' to play the feedback '" +
                                   config.Id + "'",
                               Channel);
            return;
        }
        ShowFeedback(from, config, sink);
        return;
    }
    auto it = feedbackSinksById.find(sinkId);
    // An id whose sink was destroyed without deregistering still has an entry, so the handle is
    // checked as well.
    if (it == feedbackSinksById.end() || !it->second.Get())
    {
        engine::Log::Error("Could not find a ResourceFeedbackSink with id '" + sinkId + "' to play the feedback '" +
                               config.Id + "'",
                           Channel);
        return;
    }
    ShowFeedback(from, config, it->second.Get());
}

void ResourceFeedbackService::ShowFeedback(engine::Vector3 from, const ResourceFeedbackConfig& config,
                                           ResourceFeedbackSink* sink)
{
    // A sink destroyed before the play is skipped.
    engine::GameObject* object = canvas.Get();
    if (!sink || !object)
        return;
    auto* helper = object->GetComponent<CanvasHelper>();
    // The helper's content is the safe area the icons should stay in; without a helper they are
    // placed directly under the canvas object.
    sink->Play(from, config, helper ? helper->Content() : *object);
}

engine::Task<void> StartResourceFeedback()
{
    // Create asks the credits service for its sprites right now. If that service is registered
    // later, the currency icons keep their fallback colours, since the configurations are not
    // built again.
    auto cache = ResourceFeedbackConfigCache::Create();
    ServiceLocator::GameServices::RegisterService<IResourceFeedbackConfigCache>(cache);
    // The service gets the same cache that was registered above, so a lookup by id gives the same
    // configuration through either.
    ServiceLocator::GameServices::RegisterService<Widgets::IResourceFeedbackService>(
        std::make_shared<ResourceFeedbackService>(cache));
    co_return;
}

} // namespace Cretavale::Museum
