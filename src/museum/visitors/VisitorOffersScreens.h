#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "screens/Modal.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Text;
}

namespace Cretavale
{
class RewardedAdButton;
}

namespace Cretavale::Museum
{

class FamousVisitorService;
class Visitor;
class VisitorsBoostService;
class VisitorsManager;

// The offers' button in the museum screen: the famous visitor's when it is available, else the visitor
// boost's, else none. It follows both offers' availability and asks them again every half second while it is
// shown; a press opens the offer's popup.
class VisitorsBoostToggle final : public engine::Behaviour
{
public:
    static constexpr float CheckSeconds = 0.5f;

    engine::GameObject* visitorsBoostButton = nullptr;
    engine::GameObject* famousVisitorButton = nullptr;
    // The registered services when unset.
    std::shared_ptr<VisitorsBoostService> boost;
    std::shared_ptr<FamousVisitorService> famous;

    void OnBoostButtonPressed();
    void OnFamousButtonPressed();
    bool BoostShown() const;
    bool FamousShown() const;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    void Check();

    engine::Subscription boostChanged_;
    engine::Subscription famousChanged_;
    float untilCheck_ = 0;
    bool started_ = false;
};

// The popup of one visitor offer: what it pays and the rewarded-ad button (a player who owns the currency no-ads
// trinket takes it without an ad). A watched ad pays once and closes the popup; the popup also closes when the
// offer stops being available, except while its ad is being watched. Opened with [service].
class VisitorOfferModal : public Modal
{
public:
    engine::ui::Text* rewardText = nullptr;
    RewardedAdButton* adButton = nullptr;
    engine::GameObject* card = nullptr;

    void OpenModal(const Parameters& parameters) override;
    void ClosePopup() override;
    // The ad button's start and end.
    void SendStartAdEvent();
    void OnAdFinished(bool watchedWholeAd);
    bool Claimed() const { return claimed_; }

protected:
    void OnDestroy() override;
    virtual const char* ScreenName() const = 0;
    virtual const char* QuestEventAddress() const = 0;
    virtual void Bind(const Parameters& parameters) = 0;
    virtual engine::Event<bool>* AvailabilityEvent() = 0;
    virtual int32_t Reward() const = 0;
    virtual std::string RewardLabel(int32_t reward) const = 0;
    virtual void SendShownEvent() = 0;
    virtual void SendAdStartedEvent() = 0;
    // Pays through the service; false when it paid nothing.
    virtual bool Claim() = 0;
    virtual const char* FeedbackId() const = 0;

private:
    void OnAvailabilityChange(bool available);

    engine::Subscription availability_;
    bool claimed_ = false;
    bool closing_ = false;
    bool screenChanged_ = false;
};

// "VisitorsBoostModal": soft currency and a group of extra visitors.
class VisitorsBoostModal final : public VisitorOfferModal
{
public:
    static constexpr const char* Address = "VisitorsBoostModal";
    std::shared_ptr<VisitorsBoostService> service;

protected:
    const char* ScreenName() const override { return "VisitorsBoost"; }
    const char* QuestEventAddress() const override
    {
        return "QuestsProgressEvents/AdWatchedVisitorBoostProgressEvent";
    }
    void Bind(const Parameters& parameters) override;
    engine::Event<bool>* AvailabilityEvent() override;
    int32_t Reward() const override;
    std::string RewardLabel(int32_t reward) const override { return std::to_string(reward); }
    void SendShownEvent() override;
    void SendAdStartedEvent() override;
    bool Claim() override;
    const char* FeedbackId() const override { return "hud_sc"; }
};

// "FamousVisitorModal": hard currency and one famous visitor.
class FamousVisitorModal final : public VisitorOfferModal
{
public:
    static constexpr const char* Address = "FamousVisitorModal";
    std::shared_ptr<FamousVisitorService> service;

protected:
    const char* ScreenName() const override { return "FamousVisitor"; }
    const char* QuestEventAddress() const override
    {
        return "QuestsProgressEvents/AdWatchedFamousVisitorProgressEvent";
    }
    void Bind(const Parameters& parameters) override;
    engine::Event<bool>* AvailabilityEvent() override;
    int32_t Reward() const override;
    std::string RewardLabel(int32_t reward) const override { return "+" + std::to_string(reward); }
    void SendShownEvent() override;
    void SendAdStartedEvent() override;
    bool Claim() override;
    const char* FeedbackId() const override { return "hud_hc"; }
};

// Next to the room's visitors: the boost sends `VisitorsSpawned` extra visitors with a gold glow through the room
// on show and, after `NewVisitorsMaxTourDuration` seconds, to the exit; the famous visitor sends one with a violet
// halo for `VisitorStayForSeconds`. Nothing comes while the room's visitors are stopped.
class VisitorsBoostVisitorsSpawner final : public engine::Behaviour
{
public:
    VisitorsManager* visitorsManager = nullptr;
    std::shared_ptr<VisitorsBoostService> boost;
    std::shared_ptr<FamousVisitorService> famous;

    void SpawnBoostVisitors();
    void SpawnFamousVisitor();
    // The extra visitors still on their way out, boost's and famous's.
    size_t Guests() const { return guests_.size(); }
    // One frame of their stay (from Update).
    void Tick(float deltaSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Guest
    {
        engine::Handle<Visitor> visitor;
        engine::GameObject* fx = nullptr; // its glow: off once the pool has taken it back
        float secondsLeft = 0;
    };
    std::vector<Guest> guests_;
    engine::Subscription boostTriggered_;
    engine::Subscription famousTriggered_;
};

// "+ {0}" over the offers' button when either offer pays, for a moment; hidden otherwise.
class VisitorOfferRewardEffect final : public engine::Behaviour
{
public:
    static constexpr float ShowSeconds = 2;
    engine::ui::Text* amountText = nullptr;
    std::shared_ptr<VisitorsBoostService> boost;
    std::shared_ptr<FamousVisitorService> famous;

    void Show(int32_t amount);
    bool Shown() const;

protected:
    void Start() override;
    void Update() override;

private:
    float left_ = 0;
    engine::Subscription boostTriggered_;
    engine::Subscription famousTriggered_;
};

// The offers' button, its reward effect and the extra visitors' spawner: the button under `hud` (the museum
// screen's exhibition overlay), the spawner on the visitors' object.
VisitorsBoostToggle* AddVisitorOffersHud(engine::GameObject& hud, VisitorsManager& visitors);

// The two popups' templates.
void RegisterVisitorOfferModals();

} // namespace Cretavale::Museum
