#pragma once

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "widgets/MuseumSeams.h"
#include "widgets/ResourceFeedback.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace Cretavale::Museum
{

// The feedbacks the game plays, by id: each one's kind of counter, its icon (the currency's own when it has one)
// and the burst's timing.
class IResourceFeedbackConfigCache
{
public:
    virtual ~IResourceFeedbackConfigCache() = default;
    virtual const Widgets::ResourceFeedbackConfig* TryGetConfig(const std::string& id) const = 0;
};

class ResourceFeedbackConfigCache final : public IResourceFeedbackConfigCache
{
public:
    // The game's feedbacks; icons from the credits' pictures when the credits are registered.
    static std::shared_ptr<ResourceFeedbackConfigCache> Create();
    explicit ResourceFeedbackConfigCache(std::vector<Widgets::ResourceFeedbackConfig> configs);
    const Widgets::ResourceFeedbackConfig* TryGetConfig(const std::string& id) const override;

private:
    std::map<std::string, Widgets::ResourceFeedbackConfig> configs;
};

// The flying reward icons of the whole game, on an overlay canvas of their own that outlives scene loads. Counters
// register while enabled; a feedback without a named counter goes to the counter of its kind registered last, so
// a popup's own counter takes it while the popup is open and the HUD's again once it closes.
class ResourceFeedbackService final : public Widgets::IResourceFeedbackService
{
public:
    static constexpr const char* CanvasName = "ResourceFeedbackCanvas";
    static constexpr int SortingOrder = 14;

    explicit ResourceFeedbackService(std::shared_ptr<IResourceFeedbackConfigCache> configs);
    ~ResourceFeedbackService() override;

    void RegisterFeedbackSink(Widgets::ResourceFeedbackSink& sink) override;
    void DeregisterFeedbackSink(Widgets::ResourceFeedbackSink& sink) override;
    void ShowFeedback(engine::Vector3 from, const std::string& feedbackId, const std::string& sinkId) override;
    void ShowFeedback(engine::Vector3 from, const std::string& feedbackId, Widgets::ResourceFeedbackSink* sink) override;
    void ShowFeedback(engine::Vector3 from, const Widgets::ResourceFeedbackConfig& config,
                      const std::string& sinkId) override;
    void ShowFeedback(engine::Vector3 from, const Widgets::ResourceFeedbackConfig& config,
                      Widgets::ResourceFeedbackSink* sink) override;

    // The sink a feedback of this group would reach now; null when none.
    Widgets::ResourceFeedbackSink* SinkFor(Widgets::ResourceFeedbackGroup group) const;
    engine::GameObject* Canvas() const { return canvas.Get(); }

private:
    std::shared_ptr<IResourceFeedbackConfigCache> configs;
    std::map<std::string, engine::Handle<Widgets::ResourceFeedbackSink>> feedbackSinksById;
    std::map<Widgets::ResourceFeedbackGroup, std::vector<engine::Handle<Widgets::ResourceFeedbackSink>>>
        feedbackSinksByType;
    engine::Handle<engine::GameObject> canvas;
};

// Start row 24, "resource feedback": the config cache as IResourceFeedbackConfigCache, then the service as
// Widgets::IResourceFeedbackService.
engine::Task<void> StartResourceFeedback();

} // namespace Cretavale::Museum
