/*
 * Shows the visitor offers on the HUD, runs their popups and plays out the reward in the museum.
 * VisitorsBoostToggle polls the two services and shows one button at most; a press opens the
 * matching popup with the service as its parameter. When the advertisement has been watched to the
 * end, the popup claims the offer, and the service's OnBoostTrigger reaches both the spawner,
 * which lets visitors in, and the reward effect, which shows the amount. Service events can
 * outlive the components, so the callbacks hold handles and test them before use. The builders at
 * the end put the HUD parts and popups together.
 */
#include "museum/visitors/VisitorOffersScreens.h"

#include "ads/button/RewardedAdButton.h"
#include "audio/AudioManager.h"
#include "back-key/BackKeyComponents.h"
#include "collection/research/ResearchSeams.h"
#include "economy/trinkets/TrinketType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/LocalizationUtils.h"
#include "museum/visitors/VisitorOffers.h"
#include "museum/visitors/Visitors.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"
#include "services/analytics/SendAnalyticsEvent.h"
#include "widgets/ResourceFeedback.h"

#include <any>

namespace Cretavale::Museum
{

using QuillGames::AnalyticsParameter;
using QuillGames::SendAnalyticsEvent;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;
using engine::ui::UiBuilder;

namespace
{
constexpr const char* StartClipPath = "Audio/CollectFossil";
constexpr const char* OpenClipPath = "Audio/OpenModal";

template <class T> std::shared_ptr<T> Or(std::shared_ptr<T> set)
{
    // A service set on the component beforehand wins over the registered one. The result may still
    // be null, so callers test it.
    return set ? set : GameServices::GetService<T>();
}

template <class T> std::shared_ptr<T> ParameterAs(const Modal::Parameters& parameters)
{
    // The pointer form of any_cast gives null for another type instead of throwing. The parameter
    // must hold exactly a shared_ptr<T>, which is how OpenOffer wraps it.
    if (!parameters.empty())
        if (const auto* value = std::any_cast<std::shared_ptr<T>>(&parameters[0]))
            return *value;
    return nullptr;
}

void SetShown(engine::GameObject* object, bool shown)
{
    if (object && object->activeSelf() != shown)
        object->SetActive(shown);
}

// M is the popup's type and S the service's. The service travels as the popup's first parameter,
// where Bind picks it up.
template <class M, class S> void OpenOffer(const char* address, const std::shared_ptr<S>& service)
{
    auto modals = GameServices::GetService<ModalService>();
    if (!modals || !service)
    {
        engine::Log::Error(std::string("[VisitorOffers] Cannot open \"") + address + "\": no modal service or offer",
                           "visitors");
        return;
    }
    if (modals->OpenModalAt(address))
        return; // already open: a second press opens nothing
    modals->LoadAndOpenModal<M>(address, true, nullptr, nullptr, nullptr, {std::any(service)});
}
} // namespace

// ---- VisitorsBoostToggle ----

void VisitorsBoostToggle::Start()
{
    boost = Or(boost);
    famous = Or(famous);
    engine::Handle<VisitorsBoostToggle> self(this);
    // One callback for both services: its argument is ignored because Apply reads the state of
    // both offers anew.
    auto apply = [self](bool)
    {
        if (auto* toggle = self.Get())
            toggle->Apply();
    };
    if (boost)
        boostChanged_ = boost->OnAvailabilityChange.Subscribe(apply);
    if (famous)
        famousChanged_ = famous->OnAvailabilityChange.Subscribe(apply);
    started_ = true;
    // A service that became available in its constructor raises no event now, so the first display
    // needs Apply called by hand. Check comes before it to bring both states up to date.
    Check();
    Apply();
}

void VisitorsBoostToggle::OnEnable()
{
    // Makes the next Update check at once instead of waiting out the rest of the old interval.
    untilCheck_ = 0;
}

void VisitorsBoostToggle::Update()
{
    // Unscaled time, so the checks go on while the game's time scale is 0.
    untilCheck_ -= static_cast<float>(engine::Time::unscaledDeltaTime());
    if (untilCheck_ > 0)
        return;
    // Set anew, not added to, so a very long frame leads to one check and not to several in a row.
    untilCheck_ = CheckSeconds;
    Check();
}

void VisitorsBoostToggle::Check()
{
    // Before Start the services are not yet looked up and nothing listens to them.
    if (!started_)
        return;
    // The famous visitor goes first: if both offers come up in the same check, the boost's button
    // is not shown for a moment and counted as a show before it has to give way.
    if (famous)
        famous->CheckAvailability();
    if (boost)
    {
        // Tick only acts after a boost of this run; the call after it also covers a cooldown kept
        // from an earlier run and advertisements that load later.
        boost->Tick();
        boost->CheckAvailability();
    }
}

// The famous visitor first; the boost's button whenever the famous visitor's is not shown (also at once when
// the famous visitor's goes, so the boost is never left without its button).
void VisitorsBoostToggle::Apply()
{
    // A missing service counts as an offer that is not available.
    const VisitorOfferButtons buttons =
        ChooseVisitorOfferButtons(famous && famous->IsAvailable(), boost && boost->IsAvailable());
    SetShown(famousVisitorButton, buttons.famousShown);
    // Read before the button changes, so that only the step from hidden to shown is counted. A
    // button that stays up through ten checks counts once; if the famous visitor takes its place
    // and leaves again, show_count becomes 2.
    const bool boostWasShown = BoostShown();
    SetShown(visitorsBoostButton, buttons.boostShown);
    if (buttons.boostShown && !boostWasShown && boost)
        SendAnalyticsEvent("boost_visitors_icon", {AnalyticsParameter("show_count", boost->CountButtonShown())});
}

bool VisitorsBoostToggle::BoostShown() const
{
    return visitorsBoostButton && visitorsBoostButton->activeSelf();
}

bool VisitorsBoostToggle::FamousShown() const
{
    return famousVisitorButton && famousVisitorButton->activeSelf();
}

void VisitorsBoostToggle::OnBoostButtonPressed()
{
    // Tested again at the press, because the offer may have been withdrawn since the button was
    // drawn.
    if (BoostShown())
        OpenOffer<VisitorsBoostModal>(VisitorsBoostModal::Address, boost);
}

void VisitorsBoostToggle::OnFamousButtonPressed()
{
    if (FamousShown())
        OpenOffer<FamousVisitorModal>(FamousVisitorModal::Address, famous);
}

// ---- VisitorOfferModal ----

void VisitorOfferModal::OpenModal(const Parameters& parameters)
{
    // Both flags belong to one opening and must be clear, or OnAdFinished would ignore the
    // advertisement.
    claimed_ = false;
    closing_ = false;
    // Must precede the reward text and the subscription below, which both read the bound service.
    Bind(parameters);
    if (card)
        card->transform().localScale = {1, 1, 1};
    if (rewardText)
        rewardText->SetText(RewardLabel(Reward()));
    // Without a service the popup still opens, with a reward of 0, and Claim then answers false.
    if (engine::Event<bool>* event = AvailabilityEvent())
    {
        engine::Handle<VisitorOfferModal> self(this);
        availability_ = event->Subscribe(
            [self](bool available)
            {
                if (auto* modal = self.Get())
                    modal->OnAvailabilityChange(available);
            });
    }
    else
        engine::Log::Error("[VisitorOffers] An offer popup opened without its offer", "visitors");
    AudioManager::PlaySFX(AudioManager::LoadClip(OpenClipPath), 1);
    ScreenStateController::Instance()->ChangeScreen(ScreenName());
    // Remembered so that ClosePopup goes back one screen only if this popup has changed it.
    screenChanged_ = true;
    SendShownEvent();
}

// Closes the popup when its offer is withdrawn before a claim. StartBoost itself raises false in
// the middle of the payment; claimed_ keeps that from closing the popup here, so OnAdFinished can
// finish its feedback first.
void VisitorOfferModal::OnAvailabilityChange(bool available)
{
    // An ad being watched is no longer loaded, which makes the offer unavailable: the popup waits for its end.
    if (available || claimed_ || (adButton && adButton->IsWaitingForAd()))
        return;
    ClosePopup();
}

void VisitorOfferModal::SendStartAdEvent()
{
    SendAdStartedEvent();
}

// Turns the end of the advertisement into the reward. An advertisement broken off pays nothing and
// leaves the popup open for another try; a repeated callback, or one that comes after closing, is
// ignored.
void VisitorOfferModal::OnAdFinished(bool watchedWholeAd)
{
    if (!watchedWholeAd || claimed_ || closing_)
        return;
    // Before paying: the service's availability change reaches this popup again.
    claimed_ = true;
    // The service has the last word: if it refuses, the popup closes with no quest progress,
    // feedback or sound.
    if (!Claim())
    {
        ClosePopup();
        return;
    }
    // Quests and feedback are extras: the reward is already paid, and a service that is not there
    // is passed over.
    if (auto quests = GameServices::GetService<Research::IQuestProgressEvents>())
        quests->Raise(QuestEventAddress());
    // The feedback starts at the reward label, so it is asked for before the popup closes.
    if (auto feedback = GameServices::GetService<Widgets::IResourceFeedbackService>())
        feedback->ShowFeedback(rewardText ? rewardText->gameObject().transform().position() : engine::Vector3{},
                               FeedbackId(), "");
    AudioManager::PlaySFX(AudioManager::LoadClip(StartClipPath), 1);
    ClosePopup();
}

void VisitorOfferModal::ClosePopup()
{
    if (closing_)
        return;
    // Set before the calls below, so a close that comes back through them returns at once.
    closing_ = true;
    // Dropped first, so that later changes of the offer no longer reach a popup that is closing.
    availability_.Reset();
    // The controller may already be gone, for example at shutdown, so its instance is not asked
    // for blindly.
    if (screenChanged_ && ScreenStateController::HasInstance())
        ScreenStateController::Instance()->ReturnToLastScreen();
    screenChanged_ = false;
    Modal::ClosePopup();
}

void VisitorOfferModal::OnDestroy()
{
    // Covers a popup destroyed without having been closed through ClosePopup.
    availability_.Reset();
}

void VisitorsBoostModal::Bind(const Parameters& parameters)
{
    // Null if the popup was opened without parameters or with another type; the methods below then
    // answer with null, 0 or false.
    service = ParameterAs<VisitorsBoostService>(parameters);
}

engine::Event<bool>* VisitorsBoostModal::AvailabilityEvent()
{
    // Points into the service, which the modal's own shared pointer keeps alive.
    return service ? &service->OnAvailabilityChange : nullptr;
}

int32_t VisitorsBoostModal::Reward() const
{
    // Worked out from the player's level at each call, so the label shows the level at opening and
    // the payment uses the level at claiming.
    return service ? service->GetCurrencyRewardForCurrentLevel() : 0;
}

void VisitorsBoostModal::SendShownEvent()
{
    SendAnalyticsEvent("boost_visitors_popup", {AnalyticsParameter("location", "VisitorsBoost")});
}

void VisitorsBoostModal::SendAdStartedEvent()
{
    SendAnalyticsEvent("boost_visitors_rewarded",
                       {AnalyticsParameter("reward_count", Reward()), AnalyticsParameter("type_reward", "SOFT")});
}

bool VisitorsBoostModal::Claim()
{
    // Sent before the claim, so it counts advertisements watched to the end, whether or not the
    // service then pays.
    SendAnalyticsEvent("boost_visitors_confirmed", {AnalyticsParameter("location", "VisitorsBoost")});
    return service && service->StartBoost();
}

void FamousVisitorModal::Bind(const Parameters& parameters)
{
    service = ParameterAs<FamousVisitorService>(parameters);
}

engine::Event<bool>* FamousVisitorModal::AvailabilityEvent()
{
    return service ? &service->OnAvailabilityChange : nullptr;
}

int32_t FamousVisitorModal::Reward() const
{
    return service ? service->GetHCRewardForCurrentLevel() : 0;
}

void FamousVisitorModal::SendShownEvent()
{
    SendAnalyticsEvent("museum_visitor_vip_popup", {});
}

void FamousVisitorModal::SendAdStartedEvent()
{
    SendAnalyticsEvent("museum_visitor_vip_start", {});
}

bool FamousVisitorModal::Claim()
{
    // No event is sent here, because the service sends its own when it pays.
    return service && service->StartBoost();
}

// ---- VisitorsBoostVisitorsSpawner ----

void VisitorsBoostVisitorsSpawner::OnEnable()
{
    // Looked up again at each enabling while still null, so a service registered later is found
    // then.
    boost = Or(boost);
    famous = Or(famous);
    engine::Handle<VisitorsBoostVisitorsSpawner> self(this);
    if (boost)
        boostTriggered_ = boost->OnBoostTrigger.Subscribe(
            [self](int32_t)
            {
                if (auto* spawner = self.Get())
                    spawner->SpawnBoostVisitors();
            });
    if (famous)
        famousTriggered_ = famous->OnBoostTrigger.Subscribe(
            [self](int32_t)
            {
                if (auto* spawner = self.Get())
                    spawner->SpawnFamousVisitor();
            });
}

void VisitorsBoostVisitorsSpawner::OnDisable()
{
    // While disabled the component lets no one in; a boost triggered in that time is not made up
    // for later.
    boostTriggered_.Reset();
    famousTriggered_.Reset();
}

void VisitorsBoostVisitorsSpawner::SpawnBoostVisitors()
{
    if (!visitorsManager || !visitorsManager->IsActive() || !boost)
        return;
    // The whole group gets the same stay, counted down separately for each guest in Tick.
    const float stay = static_cast<float>(boost->VisitorsBoostConfigValue.NewVisitorsMaxTourDuration);
    for (Visitor* visitor : visitorsManager->AddVisitor(boost->GetSpawnedVisitorsAmmount()))
    {
        // Visitors that did not become active get no glow and no timer; Tick would drop them at
        // its first pass anyway.
        if (!visitor || !visitor->gameObject().activeInHierarchy())
            continue;
        // The glow must be on before the guest is listed, since Tick takes a guest whose glow is
        // off for one that has left.
        visitor->SetBoostParticle();
        guests_.push_back({engine::Handle<Visitor>(visitor), visitor->boostFxObject, stay});
    }
}

void VisitorsBoostVisitorsSpawner::SpawnFamousVisitor()
{
    if (!visitorsManager || !famous)
        return;
    const std::vector<Visitor*> added = visitorsManager->AddVisitor(1);
    // The room may have taken nobody, so the list is tested before its first entry is read.
    Visitor* visitor = added.empty() ? nullptr : added[0];
    if (!visitor)
    {
        // The reward is paid all the same; only the walk through the room is missed.
        engine::Log::Warning("[VisitorOffers] No famous visitor could enter the room", "visitors");
        return;
    }
    visitor->SetFamousParticle();
    guests_.push_back({engine::Handle<Visitor>(visitor), visitor->famousVisitorFxObject,
                       static_cast<float>(famous->Config().VisitorStayForSeconds)});
}

void VisitorsBoostVisitorsSpawner::Update()
{
    // Scaled time, unlike the button checks and the reward text: guests do not use up their stay
    // while the game stands still.
    Tick(static_cast<float>(engine::Time::deltaTime()));
}

void VisitorsBoostVisitorsSpawner::Tick(float deltaSeconds)
{
    // No step in the loop's head: erasing moves the next guest to index i. With guests A, B and C
    // and B's time up, C slides to index 1 and is looked at next.
    for (size_t i = 0; i < guests_.size();)
    {
        Guest& guest = guests_[i];
        // Null once the visitor is destroyed; the glow object is read only after this has been
        // tested.
        Visitor* visitor = guest.visitor.Get();
        // Gone, or back in the pool (its glow is off) and maybe walking again as an ordinary visitor.
        const bool still = visitor && visitor->gameObject().activeInHierarchy() && (!guest.fx || guest.fx->activeSelf());
        guest.secondsLeft -= deltaSeconds;
        if (still && guest.secondsLeft > 0)
        {
            ++i;
            continue;
        }
        // Only a guest whose time has run out is sent away. One that left by itself is just
        // forgotten, since its object may already be walking as someone else.
        if (still)
            visitor->TriggerExit();
        guests_.erase(guests_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- VisitorOfferRewardEffect ----

void VisitorOfferRewardEffect::Start()
{
    boost = Or(boost);
    famous = Or(famous);
    // Hidden until the first reward comes in.
    if (amountText)
        amountText->gameObject().SetActive(false);
    engine::Handle<VisitorOfferRewardEffect> self(this);
    // Shared by both offers: the text gives the amount without the currency.
    auto show = [self](int32_t amount)
    {
        if (auto* effect = self.Get())
            effect->Show(amount);
    };
    if (boost)
        boostTriggered_ = boost->OnBoostTrigger.Subscribe(show);
    if (famous)
        famousTriggered_ = famous->OnBoostTrigger.Subscribe(show);
}

void VisitorOfferRewardEffect::Show(int32_t amount)
{
    if (!amountText)
        return;
    // A reward of 250 reads "+ 250".
    amountText->SetText("+ " + std::to_string(amount));
    amountText->gameObject().SetActive(true);
    // A second reward during the display replaces the amount and starts the full time again; the
    // two are not added up.
    left_ = ShowSeconds;
}

bool VisitorOfferRewardEffect::Shown() const
{
    return amountText && amountText->gameObject().activeSelf();
}

void VisitorOfferRewardEffect::Update()
{
    // Zero or less is the resting state, in which the text is already hidden.
    if (left_ <= 0)
        return;
    // Unscaled, so the text also goes away while the game is paused.
    left_ -= static_cast<float>(engine::Time::unscaledDeltaTime());
    if (left_ <= 0 && amountText)
        amountText->gameObject().SetActive(false);
}

// ---- building ----

VisitorsBoostToggle* AddVisitorOffersHud(engine::GameObject& hud, VisitorsManager& visitors)
{
    using namespace PopupLook;
    auto* holder = UiBuilder::CreateRect(hud, "VisitorOffers", {260, 200}, {400, 380});
    auto* toggle = holder->gameObject().AddComponent<VisitorsBoostToggle>();
    // The click handlers hold this handle and do nothing once the toggle is gone.
    engine::Handle<VisitorsBoostToggle> handle(toggle);
    auto* boostButton = LocalizedButton(holder->gameObject(), "VisitorsBoostButton",
                                        TextKey("VisitorsBoostOfferButtonLocaleKey"), Moss,
                                        [handle]
                                        {
                                            if (auto* t = handle.Get())
                                                t->OnBoostButtonPressed();
                                        },
                                        {240, 110}, {0, 0});
    // Both buttons start hidden and wait for Apply, which also lets the boost's first appearance
    // count as a show.
    boostButton->gameObject().SetActive(false);
    toggle->visitorsBoostButton = &boostButton->gameObject();
    // Same size and place as the boost's button, which works because the two are never shown
    // together.
    auto* famousButton = LocalizedButton(holder->gameObject(), "FamousVisitorButton",
                                         TextKey("FamousVisitorOfferButtonLocaleKey"), {0.52f, 0.30f, 0.66f, 1},
                                         [handle]
                                         {
                                             if (auto* t = handle.Get())
                                                 t->OnFamousButtonPressed();
                                         },
                                         {240, 110}, {0, 0});
    famousButton->gameObject().SetActive(false);
    toggle->famousVisitorButton = &famousButton->gameObject();

    // The effect sits on an object of its own beside the buttons and hides just its label, so it
    // goes on running when the buttons disappear at the claim.
    auto* effectHolder = UiBuilder::CreateRect(holder->gameObject(), "RewardEffect", {240, 60}, {0, 85});
    auto* effect = effectHolder->gameObject().AddComponent<VisitorOfferRewardEffect>();
    effect->amountText = CreateLabel(effectHolder->gameObject(), "AmountText", "", 40, {240, 60}, {0, 0}, Amber);
    // The label must not catch presses meant for what lies under it.
    effect->amountText->SetRaycastTarget(false);
    effect->amountText->gameObject().SetActive(false);

    // Placed on the visitors' own object, so it is active and inactive together with it. OnEnable
    // does not need visitorsManager, which is set on the next line.
    auto* spawner = visitors.gameObject().AddComponent<VisitorsBoostVisitorsSpawner>();
    spawner->visitorsManager = &visitors;
    return toggle;
}

namespace
{
// Builds both popups from one layout; the modal's type, the texts and the ad context are what
// differ.
template <class M>
void RegisterOfferModal(const char* address, const char* titleKey, const char* bodyKey, const char* currencyKey,
                        RewardedAdContext context)
{
    // The builder runs later and keeps the pointers, not copies of the strings, so the address and
    // keys must live as long as the registration.
    engine::Prefabs::Register(
        address,
        [address, titleKey, bodyKey, currencyKey, context](engine::GameObject* parent)
        {
            using namespace PopupLook;
            auto* root = CreateRoot(parent, address);
            auto& card = CreateCard(*root, {880, 900});
            auto* modal = root->AddComponent<M>();
            modal->card = &card;
            LocalizedLabel(card, "TitleText", titleKey, 54, {800, 90}, {0, 370});
            LocalizedLabel(card, "BodyText", bodyKey, 34, {780, 200}, {0, 200});
            modal->rewardText = CreateLabel(card, "RewardText", "", 72, {420, 110}, {-80, 20}, Amber);
            LocalizedLabel(card, "CurrencyText", currencyKey, 34, {240, 60}, {250, 20}, Clay);
            // Takes the same trinket that rewardedReachable accepts in place of an advertisement,
            // so whoever owns it can see the offer and also claim it here.
            modal->adButton = CreateRewardedAdButton(card, context, Trinkets::TrinketType::CURRENCY, {0, -170},
                                                     {600, 150});
            // The base type is enough for the listeners, as the differences lie behind its virtual
            // calls. They hold a plain pointer because the modal sits on the root that carries
            // these buttons.
            VisitorOfferModal* offer = modal;
            modal->adButton->onVideoAdStarted.AddListener([offer] { offer->SendStartAdEvent(); });
            modal->adButton->onVideoAdWatched.AddListener([offer](bool watched) { offer->OnAdFinished(watched); });
            auto* close = LocalizedButton(card, "CloseButton", TextKey("VisitorOfferCloseLocaleKey"), Clay,
                                          [offer] { offer->ClosePopup(); }, {300, 100}, {0, -360});
            // The back key presses this button, so it closes the popup by the same path and
            // restores the screen.
            close->gameObject().template AddComponent<BackKey::BackKeyLinkToUIButton>();
            // Comes last, when the card, the reward text and the ad button are all in place.
            root->SetActive(true);
            return root;
        });
}
} // namespace

// Has to run before the first press of an offer button, since OpenOffer refers to the popups by
// these addresses.
void RegisterVisitorOfferModals()
{
    RegisterOfferModal<VisitorsBoostModal>(VisitorsBoostModal::Address, TextKey("VisitorsBoostTitleLocaleKey"),
                                           TextKey("VisitorsBoostBodyLocaleKey"),
                                           TextKey("VisitorOfferSoftCurrencyLocaleKey"),
                                           RewardedAdContext::VISITORS_BOOST);
    RegisterOfferModal<FamousVisitorModal>(FamousVisitorModal::Address, TextKey("FamousVisitorTitleLocaleKey"),
                                           TextKey("FamousVisitorBodyLocaleKey"),
                                           TextKey("VisitorOfferHardCurrencyLocaleKey"),
                                           RewardedAdContext::FAMOUS_VISITOR);
}

} // namespace Cretavale::Museum
