// The visitor boost and the famous visitor: their rules on a scripted clock, then their button, popups and extra
// visitors in the whole game.
#include "tests/shell/ShellTestSupport.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "framework/GameServices.h"
#include "museum/scene/MuseumController.h"
#include "museum/visitors/VisitorOffers.h"
#include "museum/visitors/VisitorOffersScreens.h"
#include "museum/visitors/Visitors.h"
#include "persistent-data/IPersistentData.h"
#include "ads/button/RewardedAdButton.h"
#include "ads/policy/AdsManager.h"
#include "progression/cues/VisualCues.h"
#include "screens/ModalService.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "services/platforms/OnlinePlatforms.h"
#include "shell/GameScenes.h"
#include "screens/ScreenStateController.h"
#include "support/RecordingAnalytics.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace Cretavale;
using namespace Cretavale::Museum;
using ServiceLocator::GameServices;

// Stands in for saved game data with a map of strings. It supplies only the four text operations;
// the typed GetValue and SetValue calls in the tests are inherited from the interface. Nothing
// reaches a disk, so each test starts with no stored use or daily count.
class MemoryStore final : public QuillGames::Persistence::IPersistentData
{
public:
    bool HasValue(const std::string& key) const override { return values.count(key) > 0; }
    void DeleteValue(const std::string& key) override { values.erase(key); }
    const std::string* FindText(const std::string& key) const override
    {
        // The pointer handed out leads into the map itself. It stays valid until its key is
        // deleted, and a later SetText on the same key changes the text the caller sees. A missing
        // key gives null, which keeps "never stored" apart from "stored as empty".
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    void SetText(const std::string& key, std::string text) override { values[key] = std::move(text); }
    std::map<std::string, std::string> values;
};

// Ticks are 100 ns each, ten million to a second. The whole-number division drops the fraction, so
// 15,000,000 ticks past the epoch give 1.
int64_t UnixSeconds(const engine::DateTime& time)
{
    return (time.Ticks() - engine::DateTime::UnixEpochTicks) / 10'000'000;
}

// The offers over a scripted clock, ad and wallet.
struct OfferWorld
{
    // Each callback holds a pointer to this object and reads the field when it is called. That
    // lets a test change the clock, ad or level between two calls on a running service. It also
    // means the world must outlive its services, and a copied world would still answer with the
    // fields of the first.
    OfferWorld()
    {
        context.onboardingFinished = [this] { return onboardingDone; };
        context.rewardedReachable = [this] { return adReady; };
        context.playerLevel = [this] { return level; };
        // Amounts add up per credit, so two grants of 5 read as 10. A double payment therefore
        // shows in the total instead of overwriting the first.
        context.grant = [this](const char* credit, int32_t amount, const char*) { paid[credit] += amount; };
        context.analytics = [this](const std::string& event) { events.push_back(event); };
        context.utcNow = [this] { return now; };
        context.secondsSinceStartup = [this] { return runSeconds; };
    }
    FamousVisitorService Famous(FamousVisitorConfig config = Shipped())
    {
        // Every service made here shares the one store, so a second service finds the last use and
        // the daily count the first one saved, much as after a restart.
        return FamousVisitorService(store, std::move(config), context);
    }
    // The tests lean on four of these: the list of rewards by level (5 at level 1), the 180 s
    // start-up delay, the 3600 s between uses and the cap of 3 a day.
    static FamousVisitorConfig Shipped() { return {{5, 5, 6, 6, 8, 8, 10, 10, 12, 15}, 180, 90, 3600, 3}; }

    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    VisitorOfferContext context;
    bool onboardingDone = true;
    bool adReady = true;
    int level = 1;
    // Ten in the morning UTC leaves room for three steps of an hour, to 13:00, without crossing
    // midnight, which would reset the daily cap.
    engine::DateTime now{2026, 3, 14, 10, 0, 0, 0, engine::DateTimeKind::Utc};
    // Already past the 180 s start-up delay, so the famous visitor is on offer unless a test
    // lowers this.
    double runSeconds = 200;
    std::map<std::string, int32_t> paid;
    std::vector<std::string> events;
};

// Levels count from 1, so level 2 takes the entry at index 1, which is 250. Level 0 is held to the
// first entry and levels 4 and 99 to the last.
TEST(VisitorOfferRulesTest, RewardsByLevelPayTheLastEntryBeyondTheList)
{
    const std::vector<int32_t> list{150, 250, 400};
    const std::pair<int, int32_t> cases[] = {{0, 150}, {1, 150}, {2, 250}, {3, 400}, {4, 400}, {99, 400}};
    for (auto [level, reward] : cases)
        EXPECT_EQ(RewardForLevel(list, level), reward) << "level " << level;
    // With an empty list there is no last entry to fall back on, so the reward is 0.
    EXPECT_EQ(RewardForLevel({}, 3), 0);
}

TEST(VisitorOfferRulesTest, TheFamousVisitorKeepsItsDailyCapUntilTheUtcDateChanges)
{
    OfferWorld world;
    auto famous = world.Famous();
    ASSERT_TRUE(famous.IsAvailable());
    // Three rewards an hour apart: the third reaches the cap for the day.
    for (int i = 0; i < 3; ++i)
    {
        // The rewards fall at 10:00, 11:00 and 12:00, and the clock ends at 13:00. The hour
        // between uses has then passed after the third one too, so only the daily cap can still
        // hold the offer back.
        ASSERT_TRUE(famous.StartBoost()) << i;
        world.now = world.now.AddSeconds(3600);
        famous.CheckAvailability();
    }
    EXPECT_EQ(world.paid["HARD"], 15);
    EXPECT_EQ(world.store->GetValue<int32_t>(FamousVisitorService::DailyAppearancesKey, 0), 3);
    EXPECT_FALSE(famous.IsAvailable()) << "at the cap on the same day";
    EXPECT_FALSE(famous.StartBoost()) << "and nothing is paid past it";
    EXPECT_EQ(world.paid["HARD"], 15);

    // The next UTC day: available again, and the next reward counts 1.
    world.now = engine::DateTime(2026, 3, 15, 0, 5, 0, 0, engine::DateTimeKind::Utc);
    // The last reward was at 12:00, just 12 h 5 min earlier. What frees the offer is the change of
    // UTC date, not a full 24 hours.
    famous.CheckAvailability();
    EXPECT_TRUE(famous.IsAvailable());
    ASSERT_TRUE(famous.StartBoost());
    // The count starts over at 1. Had it gone on from the day before, it would read 4 and the
    // offer would be shut again.
    EXPECT_EQ(world.store->GetValue<int32_t>(FamousVisitorService::DailyAppearancesKey, 0), 1);

    // A capped day stored a year ago on the same date is another day, not today.
    world.store->SetValue<int32_t>(FamousVisitorService::DailyAppearancesKey, 3);
    // The stored use matches the clock's day and month, and even its day of the year, as neither
    // 2025 nor 2026 is a leap year. Only a comparison that includes the year tells the two dates
    // apart.
    world.store->SetValue<int64_t>(FamousVisitorService::LastUseKey,
                                   UnixSeconds(engine::DateTime(2025, 3, 15, 9, 0, 0, 0, engine::DateTimeKind::Utc)));
    // Built after the two writes, so the new service takes the altered day from the store.
    EXPECT_TRUE(FamousVisitorService(world.store, OfferWorld::Shipped(), world.context).IsAvailable());
}

TEST(VisitorOfferRulesTest, EachOfferPaysOnceAndComesBackOnlyWithAnAdToShow)
{
    OfferWorld world;
    // At level 1 this pays 150, the first entry. The 1800 is the cooldown in seconds, which the
    // 1801 s step further down just passes.
    VisitorsBoostService boost(world.store, {{150, 250}, 60, 1800, 6}, world.context);
    ASSERT_TRUE(boost.IsAvailable());
    std::vector<bool> changes;
    // The offer was already available before this subscription, so that first state is not in the
    // list. It records changes only from here on.
    auto subscription = boost.OnAvailabilityChange.Subscribe([&](bool available) { changes.push_back(available); });

    // The ad being watched is no longer loaded: the payment does not ask for it.
    world.adReady = false;
    EXPECT_TRUE(boost.StartBoost());
    EXPECT_FALSE(boost.StartBoost()) << "a second callback of the same ad";
    EXPECT_EQ(world.paid["SOFT"], 150);
    EXPECT_TRUE(world.store->HasValue(VisitorsBoostService::LastUseKey));

    // After the cooldown it comes back only when an ad can pay for it.
    world.now = world.now.AddSeconds(1801);
    // The cooldown is over by one second, so the missing ad is the one condition left that keeps
    // the offer away.
    boost.Tick();
    EXPECT_FALSE(boost.IsAvailable()) << "no ad loaded";
    world.adReady = true;
    boost.CheckAvailability();
    EXPECT_TRUE(boost.IsAvailable());
    // Exactly two entries: the payment took the offer away and the loaded ad brought it back. The
    // refused second call and the tick without an ad raised no event of their own.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // The famous visitor: not before the start-up delay, and once per cooldown.
    world.runSeconds = 100;
    // Built at 100 s of run time, under the 180 s delay, while the ad is ready and the tutorial
    // done. The delay alone explains the refusal.
    auto famous = world.Famous();
    EXPECT_FALSE(famous.IsAvailable());
    EXPECT_FALSE(famous.StartBoost());
    world.runSeconds = 181;
    famous.CheckAvailability();
    ASSERT_TRUE(famous.IsAvailable());
    EXPECT_TRUE(famous.StartBoost());
    EXPECT_FALSE(famous.StartBoost());
    EXPECT_EQ(world.paid["HARD"], 5);
    // The boost service shares this event list and was paid above, yet adds nothing to it. The
    // refused StartBoost calls leave no event either, so the list holds one call and one use.
    EXPECT_EQ(world.events, (std::vector<std::string>{"museum_visitor_vip_call", "museum_visitor_vip_use"}));

    // Nothing at all before the guided tutorial ends.
    OfferWorld fresh;
    fresh.onboardingDone = false;
    // This world keeps its other defaults, with an ad ready and 200 s of run time, so the
    // unfinished tutorial is the only thing that can hold the offer back.
    VisitorsBoostService held(fresh.store, {{150}, 60, 1800, 6}, fresh.context);
    EXPECT_FALSE(held.IsAvailable());
    EXPECT_FALSE(held.StartBoost());
    EXPECT_TRUE(fresh.paid.empty());
}

// The offers in the Museum of a player past the guided tutorial who owns the currency no-ads trinket (so the
// popups' ad buttons pay at once).
class VisitorOffersScreenTest : public shelltest::ShellTest
{
protected:
    // The order matters. The analytics recorder goes in once the game has started, so earlier
    // events are not counted, but before the last 40 frames, so the first showing of the boost
    // button is. The trinket is credited before those frames as well, as the credits service is
    // there only after the start.
    void SetUp() override
    {
        ShellTest::SetUp();
        ConsentAnsweredBefore();
        StartGame(Engine());
        ASSERT_TRUE(RunUntil([] { return StartFinished() && MuseumController::Instance(); }));
        analytics_ = std::make_shared<testing_support::RecordingAnalytics>();
        GameServices::RegisterService<QuillGames::IAnalytics>(analytics_);
        if (OwnsCurrencyTrinket())
            Credits()->AddCredits("NO_ADS_CURRENCY", 1, "Test");
        RunFrames(40);
    }
    // Called from SetUp and not from a constructor, so the override in a derived fixture is the
    // one that answers.
    virtual bool OwnsCurrencyTrinket() const { return true; }

    static std::shared_ptr<CreditsService> Credits() { return GameServices::GetService<CreditsService>(); }
    static int Amount(const char* credit) { return Credits()->GetCreditAmount(credit); }
    static engine::GameObject* Find(const std::string& path) { return engine::ui::UiQuery::Find(path); }
    // An object that does not exist also counts as hidden, so a mistyped path would pass a check
    // for false. Where that matters, assert first that Find returns something, as the cue tests
    // do.
    static bool Shown(const std::string& path)
    {
        engine::GameObject* object = Find(path);
        return object && object->activeInHierarchy();
    }
    // A lookup, despite the service's method name: it gives the popup now open at the address, or
    // null when there is none. The tests poll it both to see a popup arrive and to see it go.
    static Modal* Popup(const char* address) { return GameServices::GetService<ModalService>()->OpenModalAt(address); }
    // A press and release through the event system, as a finger makes it, a frame apart.
    void Tap(engine::GameObject* widget)
    {
        // A failed ASSERT leaves only this helper, and the calling test carries on with its next
        // line.
        ASSERT_NE(widget, nullptr);
        auto rect = widget->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        auto& events = engine::ui::EventSystem::Current();
        events.PointerDown(0, centre);
        Step();
        events.PointerUp(0, centre);
        Step();
    }
    // The path is searched from the popup's own object, because both popups have a button at the
    // same inner path. The popup must be open at the time of the call.
    void TapInPopup(const char* address, const std::string& path)
    {
        ASSERT_NE(Popup(address), nullptr) << address;
        Tap(engine::ui::UiQuery::Find(Popup(address)->gameObject(), path));
    }
    // Seconds of play in frames of a second.
    void Play(int seconds)
    {
        // Play(181) costs 181 steps, few enough to pass delays of minutes. Steps this long suit
        // waiting, not checks on what happens within a second.
        for (int i = 0; i < seconds; ++i)
            Step(1.0);
    }
    static VisitorsBoostVisitorsSpawner* Spawner()
    {
        return engine::FindObjectOfType<VisitorsBoostVisitorsSpawner>();
    }

    // Both buttons sit under VisitorOffers, the object that also carries the VisitorsBoostToggle,
    // and the tests expect at most one of them to show at a time.
    static constexpr const char* BoostButton = "MuseumCanvas/ExhibitionUI/VisitorOffers/VisitorsBoostButton";
    static constexpr const char* FamousButton = "MuseumCanvas/ExhibitionUI/VisitorOffers/FamousVisitorButton";
    std::shared_ptr<testing_support::RecordingAnalytics> analytics_;
};

TEST_F(VisitorOffersScreenTest, TheButtonFollowsTheOffersAndEachPopupPaysOnceOnADoubleTap)
{
    // At first only the boost: the famous visitor waits out its start-up delay.
    EXPECT_TRUE(Shown(BoostButton));
    EXPECT_FALSE(Shown(FamousButton));
    // This has to be an ASSERT, because the next line reads entry 0 of the same list.
    ASSERT_EQ(analytics_->Named("boost_visitors_icon").size(), 1u);
    EXPECT_EQ(analytics_->Named("boost_visitors_icon")[0].Number("show_count"), 1);

    // Both available: the famous visitor's button alone.
    Play(181);
    // The 181 s of play pass the 180 s delay, and the frames after them give the buttons time to
    // change over.
    RunFrames(40);
    EXPECT_TRUE(Shown(FamousButton));
    EXPECT_FALSE(Shown(BoostButton));

    Tap(Find(FamousButton));
    ASSERT_TRUE(RunUntil([] { return Popup(FamousVisitorModal::Address) != nullptr; }));
    EXPECT_EQ(ScreenStateController::Instance()->GetCurrentScreen(), "FamousVisitor");
    // This popup writes its reward with a plus sign, "+5", while the boost's popup further down
    // shows a bare "150".
    EXPECT_EQ(engine::ui::UiQuery::FindWidget<engine::ui::Text>(Popup(FamousVisitorModal::Address)->gameObject(),
                                                                "Frame/Card/RewardText")
                  ->text(),
              "+5");
    EXPECT_EQ(analytics_->Named("museum_visitor_vip_popup").size(), 1u);
    const int hard = Amount("HARD");
    auto* adButton =
        engine::ui::UiQuery::Find(Popup(FamousVisitorModal::Address)->gameObject(), "Frame/Card/RewardedAdButton");
    ASSERT_NE(adButton, nullptr);
    auto* button = adButton->GetComponent<engine::ui::Button>();
    // Both presses go straight to onClick so that they land in the same frame. Tap steps a frame
    // after the press and another after the release, which would give the popup time to close in
    // between.
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(Amount("HARD"), hard + 5) << "a double tap pays once";
    ASSERT_TRUE(RunUntil([] { return Popup(FamousVisitorModal::Address) == nullptr; }));
    EXPECT_EQ(ScreenStateController::Instance()->GetCurrentScreen(), "Museum");
    EXPECT_EQ(analytics_->Named("museum_visitor_vip_use").size(), 1u);
    ASSERT_NE(Spawner(), nullptr);
    EXPECT_EQ(Spawner()->Guests(), 1u) << "the famous visitor walks in";
    auto store = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    // The daily count is saved with the payment, and the second press did not raise it to 2.
    EXPECT_EQ(store->GetValue<int32_t>(FamousVisitorService::DailyAppearancesKey, 0), 1);

    // Its button goes with its cooldown, and the boost's comes back at once.
    RunFrames(2);
    EXPECT_FALSE(Shown(FamousButton));
    EXPECT_TRUE(Shown(BoostButton));

    Tap(Find(BoostButton));
    ASSERT_TRUE(RunUntil([] { return Popup(VisitorsBoostModal::Address) != nullptr; }));
    EXPECT_EQ(engine::ui::UiQuery::FindWidget<engine::ui::Text>(Popup(VisitorsBoostModal::Address)->gameObject(),
                                                                "Frame/Card/RewardText")
                  ->text(),
              "150");
    EXPECT_EQ(analytics_->Named("boost_visitors_popup").size(), 1u);
    const int soft = Amount("SOFT");
    // The first tap runs two frames, in which the popup may already close. The second tap is made
    // only if it is still open, as TapInPopup fails without a popup.
    TapInPopup(VisitorsBoostModal::Address, "Frame/Card/RewardedAdButton");
    if (Popup(VisitorsBoostModal::Address))
        TapInPopup(VisitorsBoostModal::Address, "Frame/Card/RewardedAdButton");
    EXPECT_EQ(Amount("SOFT"), soft + 150);
    EXPECT_EQ(analytics_->Named("boost_visitors_confirmed").size(), 1u);
    ASSERT_TRUE(RunUntil([] { return Popup(VisitorsBoostModal::Address) == nullptr; }));
    // The famous visitor is still inside and accounts for one guest, so the boost's own visitors
    // show only in a count above 1.
    EXPECT_GT(Spawner()->Guests(), 1u) << "the boost's visitors walk in";
    RunFrames(2);
    EXPECT_FALSE(Shown(BoostButton)) << "the boost waits out its cooldown";

    // The extra visitors head out after their stay; the boost's button is back after its cooldown.
    Play(95);
    // Zero, not one: by now the famous visitor has gone as well as the boost's group.
    EXPECT_EQ(Spawner()->Guests(), 0u);
    // Moves the wall clock in one jump instead of playing half an hour of frames. Even with the 95
    // s of play added, that is 1895 s, short of the famous visitor's 3600 s, so its button does
    // not take the place of the boost's.
    clock_->Advance(std::chrono::seconds(1800));
    RunFrames(40);
    EXPECT_TRUE(Shown(BoostButton));
}

TEST_F(VisitorOffersScreenTest, AnOpenPopupClosesWhenItsOfferGoesAndAPressOpensOnlyOne)
{
    ASSERT_TRUE(Shown(BoostButton));
    auto* toggle = Find("MuseumCanvas/ExhibitionUI/VisitorOffers")->GetComponent<VisitorsBoostToggle>();
    // The two calls come with no frame between them, so the second arrives before the first popup
    // has had a frame to appear. The open count below shows that it added no second popup.
    toggle->OnBoostButtonPressed();
    toggle->OnBoostButtonPressed();
    ASSERT_TRUE(RunUntil([] { return Popup(VisitorsBoostModal::Address) != nullptr; }));
    EXPECT_EQ(GameServices::GetService<ModalService>()->OpenCount(), 1u);

    // Paid elsewhere (another popup of an earlier opening, say): this one has nothing left to offer.
    const int soft = Amount("SOFT");
    // Goes round the popup and pays through the service. The popup then has to close by itself,
    // and the total afterwards shows that closing adds no second 150.
    ASSERT_TRUE(GameServices::GetService<VisitorsBoostService>()->StartBoost());
    ASSERT_TRUE(RunUntil([] { return Popup(VisitorsBoostModal::Address) == nullptr; }));
    EXPECT_EQ(Amount("SOFT"), soft + 150);
}

// The same player without the trinket: the popups play the desktop's house ads.
class VisitorOffersAdTest : public VisitorOffersScreenTest
{
protected:
    // SetUp reads this before it credits the trinket. Without the trinket, pressing a popup's
    // button has to play an ad before anything is paid.
    bool OwnsCurrencyTrinket() const override { return false; }
};

TEST_F(VisitorOffersAdTest, ADeclinedOrFailedAdPaysNothingAndAWatchedOnePaysOnce)
{
    // Here the offer depends on a loaded ad, so its button may take longer to appear than the
    // frames SetUp has run.
    ASSERT_TRUE(RunUntil([] { return Shown(BoostButton); }));
    Tap(Find(BoostButton));
    ASSERT_TRUE(RunUntil([] { return Popup(VisitorsBoostModal::Address) != nullptr; }));
    auto* adButton = engine::ui::UiQuery::Find(Popup(VisitorsBoostModal::Address)->gameObject(),
                                               "Frame/Card/RewardedAdButton")
                         ->GetComponent<RewardedAdButton>();
    ASSERT_NE(adButton, nullptr);
    // The cast reaches OpenAd, which gives the ad on screen or null, so the test can see an ad
    // start and press its close button.
    auto network = std::dynamic_pointer_cast<sdk::HouseAdNetwork>(QuillGames::RunPlatforms().ads);
    ASSERT_TRUE(network);
    auto store = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    const int soft = Amount("SOFT");
    // Run after each way an ad can come to nothing. It compares with the balance taken before the
    // first ad, so a late payment from the declined ad would still be caught in the check after
    // the failed one.
    auto nothingPaid = [&](const char* what)
    {
        EXPECT_EQ(Amount("SOFT"), soft) << what;
        // A stored last use would start the cooldown and take the offer away, leaving the player
        // unable to try again.
        EXPECT_FALSE(store->HasValue(VisitorsBoostService::LastUseKey)) << what << ": no cooldown started";
        EXPECT_TRUE(analytics_->Named("boost_visitors_confirmed").empty()) << what;
        EXPECT_EQ(Spawner()->Guests(), 0u) << what << ": no extra visitors";
        EXPECT_NE(Popup(VisitorsBoostModal::Address), nullptr) << what << ": the popup stays for another try";
    };

    // Declined: the ad is closed before its time is up.
    ASSERT_TRUE(RunUntil([&] { return adButton->IsInteractable(); }));
    TapInPopup(VisitorsBoostModal::Address, "Frame/Card/RewardedAdButton");
    ASSERT_NE(network->OpenAd(), nullptr) << "the tap started the ad; waiting " << adButton->IsWaitingForAd()
                                          << ", rewarded " << analytics_->Named("boost_visitors_rewarded").size()
                                          << ", ad playing " << AdsManager::Instance()->IsAdPlaying();
    // This event is already logged when the ad opens, before anything is paid. The payment is
    // marked by boost_visitors_confirmed, which is still empty at this point.
    EXPECT_EQ(analytics_->Named("boost_visitors_rewarded").size(), 1u);
    RunFrames(30);
    EXPECT_NE(Popup(VisitorsBoostModal::Address), nullptr) << "the popup waits for its ad";
    Tap(engine::ui::UiQuery::Find(*network->OpenAd(), "CloseButton"));
    EXPECT_EQ(network->OpenAd(), nullptr);
    RunFrames(30);
    nothingPaid("declined");

    // Failed: the button reports an ad that could not be shown.
    adButton->onVideoAdWatched.Invoke(false);
    RunFrames(5);
    nothingPaid("failed");

    // Watched to its end: paid once.
    ASSERT_TRUE(RunUntil([&] { return adButton->IsInteractable() && AdsManager::Instance()->HasRewardedAvailable(); }));
    // The wait above asks for two things: the button must accept presses again after the first ad,
    // and another ad must be loaded. Lacking either, this tap would start no ad.
    TapInPopup(VisitorsBoostModal::Address, "Frame/Card/RewardedAdButton");
    ASSERT_NE(network->OpenAd(), nullptr) << "interactable " << adButton->IsInteractable() << ", ad "
                                          << AdsManager::Instance()->HasRewardedAvailable() << ", popup "
                                          << (Popup(VisitorsBoostModal::Address) != nullptr);
    // At most 60 steps of 0.1 s, so 6 s for an ad of 5 s. The loop ends at the first payment, and
    // an ad that never pays fails the next check instead of hanging the test.
    for (int i = 0; i < 60 && Amount("SOFT") == soft; ++i) // its 5 s of play
        Step(0.1);
    EXPECT_EQ(Amount("SOFT"), soft + 150);
    EXPECT_TRUE(store->HasValue(VisitorsBoostService::LastUseKey));
    // The ad may still be on screen after it has paid. It is closed here, and the balance is read
    // again below to show that closing a watched ad pays nothing more.
    if (network->OpenAd())
        Tap(engine::ui::UiQuery::Find(*network->OpenAd(), "CloseButton"));
    ASSERT_TRUE(RunUntil([] { return Popup(VisitorsBoostModal::Address) == nullptr; }));
    EXPECT_EQ(Amount("SOFT"), soft + 150);
    EXPECT_EQ(analytics_->Named("boost_visitors_confirmed").size(), 1u);
}

// The idle hints on the museum's screens.
class MuseumIdleCuesTest : public VisitorOffersScreenTest
{
protected:
    // A revealed dinosaur, so the safe has something to fill it.
    static void RevealOneFossil()
    {
        // Needs the started game, as the catalogue and the inventory both come from it. The row
        // takes its dinosaur id and fossil name from the catalogue, so it describes a fossil that
        // exists there.
        auto fossils = Catalogue::DinossaurFossilManager::Instance();
        auto dino = fossils->GetDino("Triceratops");
        auto inventory = GameServices::GetService<Inventory::InventoryService>();
        Inventory::CollectedFossilsDao row;
        row.Dinosaur = "Triceratops";
        row.DinosaurId = dino->id;
        row.NameLocaleKey = "DinoName_Triceratops";
        row.Fossil = dino->fossilConfigs.at(0).name;
        row.Rarity = Inventory::FossilRarity::AVERAGE;
        row.AnalysisState = Inventory::CollectableAnalysisState::REVEALED;
        row.BoxId = 1;
        // The row is moved into the new fossil and must not be read after this call.
        inventory->AddCollectableToInventory(Inventory::FossilData::Create(std::move(row), -1, inventory.get()));
    }
    // Keeps the order of the events and drops those without the cue_ prefix, such as the boost
    // button's. The tests can then compare the whole sequence of cues exactly.
    std::vector<std::string> CueEvents() const
    {
        std::vector<std::string> names;
        for (const auto& event : analytics_->events)
            if (event.name.starts_with("cue_"))
                names.push_back(event.name);
        return names;
    }
};

TEST_F(MuseumIdleCuesTest, AnIdlePlayerSeesTheCueOnItsTargetAndATapThereAcceptsIt)
{
    RevealOneFossil();
    EXPECT_EQ(ScreenStateController::Instance()->GetCurrentScreen(), "Museum");
    const char* indicator = "MuseumCanvas/MuseumSafe/IdleCue/IdleCueIndicator";
    // Makes the next check meaningful, since Shown is also false for an object that is not there.
    ASSERT_NE(Find(indicator), nullptr);
    EXPECT_FALSE(Shown(indicator));
    Play(13); // the shipped 12 s without a touch
    EXPECT_TRUE(Shown(indicator)) << "the safe's cue";
    EXPECT_EQ(CueEvents(), (std::vector<std::string>{"cue_shown"}));

    // The indicator sits under the safe, so this tap lands on the very thing the cue points at.
    // That is what makes it cue_accept and not cue_ignore.
    Tap(Find("MuseumCanvas/MuseumSafe"));
    EXPECT_FALSE(Shown(indicator));
    ASSERT_EQ(CueEvents(), (std::vector<std::string>{"cue_shown", "cue_accept"}));
    EXPECT_EQ(analytics_->Named("cue_accept")[0].Text("feature_pointed"), "MuseumSafe");

    // In edit mode the decoration shop's button is pointed at; a tap elsewhere ignores it.
    if (auto modals = GameServices::GetService<ModalService>(); modals && modals->OpenCount() > 0)
        if (auto* safe = modals->OpenModalAt("MuseumSafeModal"))
            safe->ClosePopup();
    // The tap on the safe may have opened its popup. It is closed above and given these frames to
    // go, so that it does not stand in the way of the edit button.
    RunFrames(30);
    Tap(Find("MuseumCanvas/EditButton"));
    EXPECT_EQ(ScreenStateController::Instance()->GetCurrentScreen(), "CustomizationMode");
    Play(13);
    EXPECT_TRUE(Shown("MuseumCanvas/CustomizationUI/DecorStoreButton/IdleCue/IdleCueIndicator"));
    // The cue points at the shop button, so a tap on its neighbour counts as ignoring it. The
    // checks read the last event because those of the safe's cue are still in the list.
    Tap(Find("MuseumCanvas/CustomizationUI/StashScreenButton"));
    EXPECT_EQ(CueEvents().back(), "cue_ignore");
    EXPECT_EQ(analytics_->Named("cue_ignore").back().Text("feature_pointed"), "DecorStoreButton");
}

TEST_F(MuseumIdleCuesTest, ACueWaitsForTheWholeIdleTimeAndEachTouchOnTheInterfaceRestartsIt)
{
    RevealOneFossil();
    const char* indicator = "MuseumCanvas/MuseumSafe/IdleCue/IdleCueIndicator";
    ASSERT_NE(Find(indicator), nullptr);
    Play(10);
    EXPECT_FALSE(Shown(indicator)) << "not idle yet";
    Tap(Find(BoostButton)); // a touch on the interface: the wait starts again
    // The tap on the boost button may have opened its popup. It is closed and waited out so that
    // the next stretch of idle time runs on the museum screen.
    if (auto* popup = Popup(VisitorsBoostModal::Address))
        popup->ClosePopup();
    ASSERT_TRUE(RunUntil([] { return GameServices::GetService<ModalService>()->OpenCount() == 0; }));
    // That makes 20 s of play in all, well over the 12 s wait, but only 10 s since the tap. A
    // clock that the tap had not restarted would show the cue here.
    Play(10);
    EXPECT_FALSE(Shown(indicator)) << "the tap restarted the idle clock";
    EXPECT_TRUE(CueEvents().empty());
    // Now 13 s of play since the popup closed, one more than the wait needs.
    Play(3);
    EXPECT_TRUE(Shown(indicator));
    // The boost button is not the cue's target, so this touch both hides the cue and logs it as
    // ignored.
    Tap(Find(BoostButton));
    EXPECT_FALSE(Shown(indicator)) << "the next touch hides it";
    EXPECT_EQ(CueEvents(), (std::vector<std::string>{"cue_shown", "cue_ignore"}));
}

} // namespace
