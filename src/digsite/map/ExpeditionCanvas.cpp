/*
 * Runs the expedition map screen: a strip of digsite cards, the map's markers, the details popup
 * and the new-digsite icon. Enabling the canvas builds the cards from the model's digsites the
 * first time and afterwards only returns to the newest card. From then on each frame gives focus
 * to the card nearest the centre, and the strip and the map step towards it. A press goes from
 * card to canvas, which has the controller unlock the digsite if needed and opens the popup. Cards
 * and popup hold plain pointers to the model and controller that the canvas shares ownership of.
 */
#include "digsite/map/ExpeditionCanvas.h"

#include "audio/AudioManager.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "balance/ContentNames.h"
#include "digsite/expedition/DigsiteDlcFetcher.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "progression/levels/ExperienceManager.h"
#include "screens/ScreenStateController.h"
#include "widgets/GenericWidgets.h"

#include <algorithm>
#include <cmath>

namespace Cretavale::Expedition
{

using engine::GameObject;
using engine::Vector2;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "expedition";
constexpr const char* UnlockAnimationPref = "ShowExpeditionCardUnlockAnimation";

// Gives the key itself back when there is no localization service or no text for the key, so a gap
// shows on screen as the raw key.
std::string Localized(const std::string& key)
{
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    return localization ? localization->Get(key).value_or(key) : key;
}

void SetActive(GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}

// What the player has of each dinosaur of the digsite that the save's found-map lists, in digsite order.
struct DinoProgress
{
    std::shared_ptr<Catalogue::DinossaurConfig> dino;
    ExpeditionFossilState state = ExpeditionFossilState::UNKNOWN;
    int revealed = 0;
    int bones = 0;
};

// Dinosaurs the found-map lacks are left out rather than returned as UNKNOWN, so indices here are
// not those of the digsite's list: with dinosaurs A, B, C and entries for A and C, C is at 1. No
// save gives an empty result.
std::vector<DinoProgress> ProgressOf(const ExpeditionConfig& config, ExpeditionModel& model)
{
    std::vector<DinoProgress> result;
    const auto save = model.GetLocationSaveData(config.expeditionId);
    if (!save || !save->dinossaurIdFoundDict)
        return result;
    auto manager = Catalogue::DinossaurFossilManager::Instance();
    for (const auto& dino : config.DinossaurConfigList())
    {
        auto found = save->dinossaurIdFoundDict->find(dino->id);
        if (found == save->dinossaurIdFoundDict->end())
            continue;
        DinoProgress progress;
        progress.dino = dino;
        bool complete = false;
        if (manager->IsInitialized())
        {
            // The second argument is the only source of the revealed count. Until the manager is
            // initialized both counts stay 0 and complete stays false, so a found dinosaur shows
            // as INCOMPLETE with an empty bar.
            complete = manager->IsDinossaurComplete(dino->id, progress.revealed);
            progress.bones = manager->GetDinoFossilTotal(dino->id);
        }
        progress.state = FossilStateOf(found->second, complete,
                                       manager->IsInitialized() ? manager->GetDinossaurRarity(dino->id)
                                                                : Inventory::FossilRarity::NONE);
        result.push_back(progress);
    }
    return result;
}
} // namespace

// The tests run in order of precedence: a dinosaur not found here reads UNKNOWN even if its
// skeleton is complete, and rarity counts only once it is complete. For example (true, false,
// SUPERB) gives INCOMPLETE and (true, true, SUPERB) gives PERFECT.
ExpeditionFossilState FossilStateOf(bool foundHere, bool complete, Inventory::FossilRarity rarity)
{
    if (!foundHere)
        return ExpeditionFossilState::UNKNOWN;
    if (!complete)
        return ExpeditionFossilState::INCOMPLETE;
    return rarity == Inventory::FossilRarity::SUPERB ? ExpeditionFossilState::PERFECT : ExpeditionFossilState::COMPLETE;
}

// ---- markers and cells ----

void ExpeditionDigsiteLocation::ShowLocation()
{
    SetActive(animatedGroup, true);
}

void ExpeditionDigsiteLocation::HideLocation()
{
    SetActive(animatedGroup, false);
}

bool ExpeditionDigsiteLocation::IsShown() const
{
    return animatedGroup && animatedGroup->activeSelf();
}

void ExpeditionDigsiteLocation::SetOpen(bool open)
{
    if (digsiteLocationImage)
        digsiteLocationImage->SetColor(open ? digsiteOpenColor : digsiteBlockedColor);
}

engine::ui::RectTransform* ExpeditionDigsiteLocation::rectTransform() const
{
    return gameObject().GetComponent<engine::ui::RectTransform>();
}

void ExpeditionDetailsFossilInfoCard::SetState(ExpeditionFossilState state)
{
    state_ = state;
    SetActive(unknownIconBackground, state == ExpeditionFossilState::UNKNOWN);
    SetActive(incompleteIconBackground, state == ExpeditionFossilState::INCOMPLETE);
    SetActive(completeIconBackground, state == ExpeditionFossilState::COMPLETE);
    SetActive(perfectIconBackground, state == ExpeditionFossilState::PERFECT);
    SetActive(fossilHeadImage, state != ExpeditionFossilState::UNKNOWN);
}

void ExpeditionDetailsFossilInfo::SetState(ExpeditionFossilState state, const std::string& dinoName, int revealed,
                                           int bones)
{
    state_ = state;
    const bool known = state != ExpeditionFossilState::UNKNOWN;
    SetActive(unknownGroup, !known);
    SetActive(incompleteGroup, state == ExpeditionFossilState::INCOMPLETE);
    SetActive(completeGroup, state == ExpeditionFossilState::COMPLETE);
    SetActive(perfectGroup, state == ExpeditionFossilState::PERFECT);
    SetActive(fossilHeadImage, known);
    if (progressBar)
    {
        progressBar->SetActive(known);
        // Bones is 0 while the totals are not known, and the test keeps that from being a division
        // by zero. 3 of 12 gives 0.25, and 13 of 12 is held at 1 so the bar never scales past its
        // full width.
        const float fraction = bones > 0 ? std::clamp(static_cast<float>(revealed) / static_cast<float>(bones), 0.0f, 1.0f) : 0.0f;
        progressBar->transform().localScale = {fraction, 1, 1};
    }
    if (fossilNameText)
        fossilNameText->SetText(known ? dinoName : UnknownName);
}

// ---- the card ----

float ExpeditionCard::StepScale(float current, bool focused, float step, float low, float high)
{
    const float next = focused ? current + step : current - step;
    // The bounds are ordered first because std::clamp is undefined when low exceeds high. With
    // step 0.01 a focused card at 1.295 would reach 1.305 and is held at 1.3; from 1 it takes
    // about 30 frames, since the step is per frame and not per second.
    return std::clamp(next, std::min(low, high), std::max(low, high));
}

void ExpeditionCard::UpdateScale()
{
    currentScale = StepScale(currentScale, inFocus, scaleStep, minScale, maxScale);
    gameObject().transform().localScale = {currentScale, currentScale, 1};
}

engine::ui::RectTransform* ExpeditionCard::rectTransform() const
{
    return gameObject().GetComponent<engine::ui::RectTransform>();
}

// Drops an unlock animation in progress. A card enabled after PlayUnlockAnimation would lose it
// here, so the canvas must start it only once the card is enabled.
void ExpeditionCard::OnEnable()
{
    isUnlocking = false;
    unlockRemaining_ = 0;
    if (config)
        RefreshDownloadMark();
}

void ExpeditionCard::Update()
{
    UpdateScale();
    if (isUnlocking)
    {
        unlockRemaining_ -= static_cast<float>(engine::Time::deltaTime());
        if (lockedGroup)
        {
            // The lock shrinks with the time left: after 0.2 of the 0.8 seconds, 0.6 / 0.8 gives a
            // scale of 0.75. The clamp keeps the last frame, where the time left can fall below 0,
            // from turning the scale negative.
            const float t = std::clamp(unlockRemaining_ / UnlockAnimationSeconds, 0.0f, 1.0f);
            lockedGroup->transform().localScale = {t, t, 1};
        }
        if (unlockRemaining_ <= 0)
        {
            // Cleared before UpdateLockState, which hides nothing while the card is unlocking. The
            // scale returns to 1 so that the group has its full size when it is shown again.
            isUnlocking = false;
            if (lockedGroup)
                lockedGroup->transform().localScale = {1, 1, 1};
            UpdateLockState();
        }
    }
}

// Fills a new card or refreshes one in use. The id, config and model are stored before the refresh
// calls at the end, which read them from the card.
void ExpeditionCard::Setup(const ExpeditionConfig& digsite, ExpeditionModel& model, ExpeditionController& controller)
{
    config = digsite;
    expeditionId = digsite.expeditionId;
    expeditionModel = &model;
    expeditionController = &controller;
    gameObject().SetName("ExpeditionCard" + std::to_string(expeditionId));
    if (titleText)
        titleText->SetText(Localized(digsite.expeditionName));
    if (priceText)
        priceText->SetText(std::to_string(digsite.expeditionCost()));
    if (levelRequiredText)
        levelRequiredText->SetText(Localized(levelRequiredString) + std::to_string(digsite.unlockLevel()));
    const auto save = model.GetLocationSaveData(expeditionId);
    // Apart from the unlock animation, this is where the lock is turned on; UpdateLockState only
    // turns it off. A digsite without save data counts as locked.
    SetActive(lockedGroup, !save || !save->isUnlocked);
    UpdateCells();
    UpdateLockState();
    RefreshDownloadMark();
}

void ExpeditionCard::UpdateCells()
{
    if (!config || !expeditionModel)
        return;
    const std::vector<DinoProgress> progress = ProgressOf(*config, *expeditionModel);
    for (size_t i = 0; i < fossilInfoCellList.size(); ++i)
    {
        ExpeditionDetailsFossilInfoCard* cell = fossilInfoCellList[i];
        if (!cell)
            continue;
        // Cells beyond the listed dinosaurs are hidden, and dinosaurs beyond the cells are not
        // shown: 2 entries on a card with 4 cells leave cells 2 and 3 off.
        cell->gameObject().SetActive(i < progress.size());
        if (i < progress.size())
            cell->SetState(progress[i].state);
    }
}

void ExpeditionCard::UpdateLockState()
{
    if (expeditionModel && expeditionModel->CanUnlockExpedition(expeditionId) && !isUnlocking)
        SetActive(lockedGroup, false);
}

namespace
{
// Runs on after its caller has returned, so it holds a handle and its own copy of the id: the card
// may be destroyed during the wait.
engine::Task<void> AskDownloadState(engine::Handle<ExpeditionCard> card, int32_t expeditionId)
{
    // Stays false when asking fails, so an unknown answer shows the download mark. The catch also
    // ends the error here, as the caller forgets the task and nobody would receive it.
    bool present = false;
    try
    {
        engine::Task<bool> asked = DigsiteContentFetcher()->IsDigsiteDownloaded(expeditionId);
        present = co_await asked;
    }
    catch (const std::exception& error)
    {
        engine::Log::Warning("[ExpeditionCard] Whether digsite " + std::to_string(expeditionId) +
                                 " is on the device is not known (" + error.what() + "); it is shown as to download",
                             "expedition");
    }
    if (auto* shown = card.Get())
    {
        shown->needsDownload = !present;
        SetActive(shown->downloadGroup, !present);
    }
}
} // namespace

void ExpeditionCard::RefreshDownloadMark()
{
    if (expeditionId < ContentNames::ShippedDigsites)
    {
        needsDownload = false;
        SetActive(downloadGroup, false);
        return;
    }
    AskDownloadState(engine::Handle<ExpeditionCard>(this), expeditionId).Forget();
}

// Shows the lock again even if UpdateLockState already hid it, so that Update has something to
// shrink.
void ExpeditionCard::PlayUnlockAnimation()
{
    isUnlocking = true;
    unlockRemaining_ = UnlockAnimationSeconds;
    SetActive(lockedGroup, true);
}

void ExpeditionCard::OnCardPressed()
{
    Pressed.Invoke(this);
}

// ---- the popup ----

bool ExpeditionDetailsPopup::IsShown() const
{
    const GameObject* root = popupRoot ? popupRoot : &gameObject();
    return root->activeSelf();
}

// Remembers the id for OnEnterPressed. Texts, rows and button are set before the root is
// activated, so a former digsite's details do not show.
void ExpeditionDetailsPopup::ShowPopup(const ExpeditionConfig& config)
{
    expeditionId = config.expeditionId;
    if (expeditionNameText)
        expeditionNameText->SetText(Localized(config.expeditionName));
    if (expeditionCostText)
        expeditionCostText->SetText(std::to_string(config.expeditionCost()));
    std::vector<DinoProgress> progress;
    if (expeditionModel)
        progress = ProgressOf(config, *expeditionModel);
    for (size_t i = 0; i < fossilInfoCellList.size(); ++i)
    {
        ExpeditionDetailsFossilInfo* row = fossilInfoCellList[i];
        if (!row)
            continue;
        row->gameObject().SetActive(i < progress.size());
        if (i < progress.size())
            row->SetState(progress[i].state, Localized(progress[i].dino->nameString), progress[i].revealed,
                          progress[i].bones);
    }
    if (enterButton)
        enterButton->SetInteractable(expeditionModel && expeditionModel->CanUnlockExpedition(expeditionId));
    SetActive(popupRoot ? popupRoot : &gameObject(), true);
    ScreenStateController::Instance()->ChangeScreen("ExpeditionDetails");
}

void ExpeditionDetailsPopup::Hide()
{
    SetActive(popupRoot ? popupRoot : &gameObject(), false);
}

void ExpeditionDetailsPopup::OnEnterPressed()
{
    if (!expeditionController)
        return;
    expeditionController->OnEnterExpeditionPressed(expeditionId).Forget();
}

// ---- the canvas ----

float ExpeditionCanvas::CardLocalX(int index, int count, float size, float centreX)
{
    return Widgets::CardStripX(index, count, size) + centreX;
}

int ExpeditionCanvas::FocusIndex(const std::vector<float>& offsets)
{
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < offsets.size(); ++i)
    {
        const float distance = std::fabs(offsets[i]);
        // Strictly less keeps the first of equals: offsets of -150 and 150 give index 0. With best
        // at -1 the first card is taken whatever its distance.
        if (best < 0 || distance < bestDistance)
        {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

float ExpeditionCanvas::StepTowards(float current, float target, float maxStep)
{
    const float gap = target - current;
    // Within SnapJumpDistance the target itself is returned, which ends the approach exactly. From
    // 0 to 95 with steps of 20 the values are 20, 40, 60, 80 and then 95, as the last gap of 15 is
    // less than a step. A negative maxStep counts by its size, which keeps the clamp's bounds in
    // order.
    if (std::fabs(gap) <= SnapJumpDistance)
        return target;
    return current + std::clamp(gap, -std::fabs(maxStep), std::fabs(maxStep));
}

int ExpeditionCanvas::NewestCardIndex(const std::vector<bool>& canUnlock)
{
    int newest = 0;
    // Stops at the first card that cannot be unlocked, even if a later one can: true, true, false,
    // true gives 1. An empty list also gives 0, so the caller must rule out an empty strip first.
    for (size_t i = 0; i < canUnlock.size() && canUnlock[i]; ++i)
        newest = static_cast<int>(i);
    return newest;
}

void ExpeditionCanvas::Awake()
{
    if (!expeditionModel)
        expeditionModel = std::make_shared<ExpeditionModel>();
    if (!expeditionController)
        expeditionController = std::make_shared<ExpeditionController>(expeditionModel);
    if (expeditionDetailsPopup)
    {
        // The popup gets plain pointers, valid as long as the canvas holds these objects;
        // replacing either one after Awake would leave the popup with the old one.
        expeditionDetailsPopup->expeditionController = expeditionController.get();
        expeditionDetailsPopup->expeditionModel = expeditionModel.get();
        expeditionDetailsPopup->Hide();
    }
    if (listScroll)
    {
        // The listener holds a handle and not the canvas itself, so a scroll after the canvas is
        // gone does nothing.
        engine::Handle<ExpeditionCanvas> self(this);
        listScroll->onValueChanged.AddListener(this,
                                               [self](Vector2)
                                               {
                                                   if (auto* canvas = self.Get())
                                                       canvas->OnListScrolled();
                                               });
    }
}

void ExpeditionCanvas::OnEnable()
{
    if (enterMapClip)
        AudioManager::PlaySFX(enterMapClip, 1);
    ScreenStateController::Instance()->ChangeScreen("ExpeditionPanel");
    // SetExpeditions itself ends at the newest card, so both branches leave the strip there. The
    // flag survives disabling, so later enables reuse the cards.
    if (!isInitialized)
        SetExpeditions();
    else
        SetScrollToNewestCard();
    if (auto* alert = engine::FindObjectOfType<NewDigsiteAlert>())
        alert->DisableIcon();
}

void ExpeditionCanvas::OnDisable()
{
    if (expeditionDetailsPopup)
        expeditionDetailsPopup->Hide();
}

float ExpeditionCanvas::ContentX() const
{
    return listScroll && listScroll->content ? static_cast<float>(listScroll->content->anchoredPosition.x) : 0.0f;
}

void ExpeditionCanvas::SetContentX(float x)
{
    if (!listScroll || !listScroll->content)
        return;
    Vector2 at = listScroll->content->anchoredPosition;
    at.x = x;
    listScroll->content->anchoredPosition = at;
}

// The content x that brings this card to the strip's centre. The content moves against the card's
// position: with the centre at 0, a card at x 300 needs the content at -300.
float ExpeditionCanvas::FocusTargetX(const ExpeditionCard& card) const
{
    const auto* rect = card.rectTransform();
    return listScrollCenter - (rect ? static_cast<float>(rect->anchoredPosition.x) : 0.0f);
}

void ExpeditionCanvas::SetExpeditions()
{
    if (!expeditionModel)
        return;
    expeditionModel->Initialize();
    expeditionSitesDict.clear();
    if (mapScroll && mapScroll->content)
        for (auto* site : mapScroll->content->gameObject().GetComponentsInChildren<ExpeditionDigsiteLocation>(true))
            expeditionSitesDict[site->expeditionId] = site;

    const std::vector<ExpeditionConfig>& configs = expeditionModel->GetExpeditionConfigList();
    const int n = static_cast<int>(configs.size());
    GameObject* content = listScroll && listScroll->content ? &listScroll->content->gameObject() : nullptr;
    for (int i = 0; i < n; ++i)
    {
        if (static_cast<int>(expeditionCardsList.size()) <= i)
        {
            ExpeditionCard* made = content && expeditionCard ? expeditionCard(*content) : nullptr;
            // Without a card the loop ends, since cards are matched to configs by index and a gap
            // would shift the later ones.
            if (!made)
            {
                engine::Log::Error("[ExpeditionCanvas] A card could not be made", Channel);
                break;
            }
            // Subscribed only when a card is made; doing so on every refresh would report one
            // press several times.
            engine::Handle<ExpeditionCanvas> self(this);
            made->Pressed.Subscribe(
                    [self](ExpeditionCard* pressed)
                    {
                        if (auto* canvas = self.Get())
                            canvas->OnCardPressed(pressed);
                    })
                .Release();
            expeditionCardsList.push_back(made);
        }
        ExpeditionCard* card = expeditionCardsList[static_cast<size_t>(i)];
        const ExpeditionConfig& config = configs[static_cast<size_t>(i)];
        card->Setup(config, *expeditionModel, *expeditionController);
        auto site = expeditionSitesDict.find(config.expeditionId);
        cardSiteDict[card] = site == expeditionSitesDict.end() ? nullptr : site->second;
        if (cardSiteDict[card])
            cardSiteDict[card]->SetOpen(expeditionModel->CanUnlockExpedition(config.expeditionId));
        if (auto* rect = card->rectTransform())
            rect->anchoredPosition = Vector2{CardLocalX(i, n, cardSize, 0), 0};
    }
    while (static_cast<int>(expeditionCardsList.size()) > n)
    {
        ExpeditionCard* surplus = expeditionCardsList.back();
        expeditionCardsList.pop_back();
        cardSiteDict.erase(surplus);
        // Forgotten before the object is destroyed, because SetFocus writes to the former focus
        // card.
        if (focusCard == surplus)
            focusCard = nullptr;
        GameObject::Destroy(&surplus->gameObject());
    }
    if (listScroll && listScroll->content)
        listScroll->content->sizeDelta = Vector2{static_cast<float>(n + 2) * cardSize, 300};
    if (!expeditionCardsList.empty())
    {
        SetFocus(expeditionCardsList.front());
        SetContentX(FocusTargetX(*expeditionCardsList.front()));
    }
    isInitialized = true;
    SetScrollToNewestCard();
}

void ExpeditionCanvas::SetScrollToNewestCard()
{
    if (expeditionCardsList.empty() || !expeditionModel)
        return;
    std::vector<bool> canUnlock;
    for (ExpeditionCard* card : expeditionCardsList)
        canUnlock.push_back(expeditionModel->CanUnlockExpedition(card->expeditionId));
    ExpeditionCard* newest = expeditionCardsList[static_cast<size_t>(NewestCardIndex(canUnlock))];
    if (listScroll)
        listScroll->StopMovement();
    SetContentX(FocusTargetX(*newest));
    SetFocus(newest);
    for (ExpeditionCard* card : expeditionCardsList)
    {
        card->UpdateCells();
        card->UpdateLockState();
    }
    // The preference is a one-time request, set back to 0 here so that the next opening does not
    // play the animation again.
    if (engine::PlayerPrefs::GetInt(UnlockAnimationPref, 0) == 1)
    {
        engine::PlayerPrefs::SetInt(UnlockAnimationPref, 0);
        if (unlockDigsiteAudioClip)
            AudioManager::PlaySFX(unlockDigsiteAudioClip, 1);
        pendingUnlock_ = newest; // played next frame, once the cards made this frame are enabled
    }
}

void ExpeditionCanvas::SetFocus(ExpeditionCard* card)
{
    // Reached each frame through OnListScrolled, so an unchanged focus must not hide and show its
    // marker again.
    if (card == focusCard)
        return;
    if (focusCard)
        focusCard->inFocus = false;
    if (focusSite)
        focusSite->HideLocation();
    focusCard = card;
    focusSite = nullptr;
    if (!card)
        return;
    card->inFocus = true;
    auto site = cardSiteDict.find(card);
    if (site != cardSiteDict.end() && site->second)
    {
        focusSite = site->second;
        focusSite->ShowLocation();
    }
}

void ExpeditionCanvas::OnListScrolled()
{
    std::vector<float> offsets;
    // The offset is how far the content is from the place that would centre the card: with the
    // centre at 0, content at -280 and cards at 0, 300 and 600 give -280, 20 and 320, so the
    // second takes focus.
    for (ExpeditionCard* card : expeditionCardsList)
        offsets.push_back(ContentX() - FocusTargetX(*card));
    const int index = FocusIndex(offsets);
    if (index >= 0)
        SetFocus(expeditionCardsList[static_cast<size_t>(index)]);
}

void ExpeditionCanvas::SnapList()
{
    if (!focusCard || !listScroll || listScroll->isDragging())
        return;
    // A fast strip is left to run; below freeListScrollSpeed the remaining movement is stopped
    // first so that it does not work against the steps.
    if (std::fabs(listScroll->velocity().x) >= freeListScrollSpeed)
        return;
    listScroll->StopMovement();
    const float target = FocusTargetX(*focusCard);
    if (ContentX() != target)
        SetContentX(StepTowards(ContentX(), target, snapToListCardSpeed));
}

void ExpeditionCanvas::MoveMap()
{
    // Unlike the strip, the map is not checked for speed, only for dragging. A focused card
    // without a marker leaves the map where it is.
    if (!focusSite || !mapScroll || !mapScroll->content || mapScroll->isDragging())
        return;
    const auto* rect = focusSite->rectTransform();
    if (!rect)
        return;
    Vector2 at = mapScroll->content->anchoredPosition;
    at.x = StepTowards(at.x, mapScrollCenter - static_cast<float>(rect->anchoredPosition.x), mapScrollSpeed);
    mapScroll->content->anchoredPosition = at;
}

void ExpeditionCanvas::Update()
{
    if (!isInitialized)
        return;
    if (pendingUnlock_)
    {
        pendingUnlock_->PlayUnlockAnimation();
        pendingUnlock_ = nullptr;
    }
    // Focus is settled before the strip and the map move, so both step towards this frame's card.
    OnListScrolled();
    SnapList();
    MoveMap();
}

GameObject* ExpeditionCanvas::GetFirstExpedition() const
{
    return expeditionCardsList.empty() ? nullptr : &expeditionCardsList.front()->gameObject();
}

void ExpeditionCanvas::OnCardPressed(ExpeditionCard* card)
{
    if (!card || !card->config || !expeditionController || !expeditionDetailsPopup)
        return;
    // A card pressed is also a drag's end: the strip comes to it.
    SetFocus(card);
    if (!expeditionModel->CanUnlockExpedition(card->expeditionId))
        return; // locked: its level shows on the card
    // Unlocking comes before the popup opens, so ShowPopup reads the model after it; a digsite
    // already unlocked skips this step.
    if (!expeditionController->IsExpeditionUnlocked(card->expeditionId))
        expeditionController->OnUnlockCardPressed(card->expeditionId);
    expeditionController->OnExpeditionCardPressed(card->expeditionId);
    expeditionDetailsPopup->ShowPopup(*card->config);
}

void ExpeditionCanvas::EnterExpedition(int32_t expeditionId)
{
    if (expeditionController)
        expeditionController->OnEnterExpeditionPressed(expeditionId).Forget();
}

// ---- the alert ----

void NewDigsiteAlert::OnEnable()
{
    // The callback holds a plain this, so the subscription must not outlast the component;
    // OnDisable drops it by assigning an empty one.
    if (ProgressionTrack::ExperienceManager::HasInstance())
        levelUp_ = ProgressionTrack::ExperienceManager::Instance()->OnLevelUp.Subscribe([this] { CheckAlert(); });
    CheckAlert();
}

void NewDigsiteAlert::OnDisable()
{
    levelUp_ = {};
}

void NewDigsiteAlert::CheckAlert()
{
    SetActive(alertIcon, engine::PlayerPrefs::GetInt(PrefKey, 0) == 1);
}

void NewDigsiteAlert::DisableIcon()
{
    SetActive(alertIcon, false);
    // Hiding alone would not last: with the preference still 1, the next CheckAlert would show the
    // icon again.
    engine::PlayerPrefs::SetInt(PrefKey, 0);
}

} // namespace Cretavale::Expedition
