/*
 * Fills the dinosaur catalogue and opens the skeleton viewer from it. Enabling the panel makes a
 * card for each dinosaur the fossil manager lists, lets the card's Setup work out its look, and
 * adds up the complete ones for the counter; disabling it destroys the cards, so progress is read
 * afresh at the next showing. The two Build functions only assemble objects and wire pointers, and
 * the dinosaur's data comes in through Setup. A tap on an unlocked card hands the dinosaur to the
 * viewer's scene through a preference.
 */
#include "collection-screens/Dinopedia.h"

#include "collection-screens/ScreenParts.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/LocalizationUtils.h"
#include "popups/PopupLook.h"
#include "screens/ScreenStateController.h"
#include "units/UnitSystemLocalization.h"
#include "widgets/GenericWidgets.h"

#include <cmath>

namespace Cretavale::CollectionScreens
{

using engine::Color;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;

namespace
{

// Multiplies channel by channel, so white changes nothing: a white picture under
// LockedPictureColor becomes {0.28, 0.165, 0, 1}, which takes out all its blue.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The card picture's colour: the diet's.
Color DietColor(const Catalogue::DinossaurConfig& config)
{
    // A food type without a case of its own falls through to the herbivore's green, so a colour is
    // always returned.
    switch (config.dinopediaInformation.foodType)
    {
    case Catalogue::DinoFoodType::CARNIVORE:
        return {0.78f, 0.42f, 0.30f, 1};
    case Catalogue::DinoFoodType::OMNIVORE:
        return {0.80f, 0.66f, 0.32f, 1};
    case Catalogue::DinoFoodType::HERBIVORE:
    default:
        return {0.45f, 0.62f, 0.38f, 1};
    }
}

} // namespace

void OpenSkeletonViewer(const Catalogue::DinossaurConfig& dino, MuseumBackAction backAction, bool clearNewBadge)
{
    // The key must match the one DinopediaCard::Setup gives the badge: the prefix followed by
    // dinossaurName.
    if (clearNewBadge)
        engine::PlayerPrefs::SetInt(DinopediaPrefPrefix + dino.dinossaurName, 0);
    // The preference and the back action are both stored before the scene is loaded, so that they
    // are in place when the viewer starts.
    engine::PlayerPrefs::SetInt(SkeletonVisualizerPref, dino.id);
    SceneLoader::SetMuseumBackAction(backAction);
    SceneLoader::LoadScene(SkeletonVisualizationScene);
}

void ShowDinoFacts(const Catalogue::DinossaurConfig& dino, const DinoFactLabels& labels)
{
    const auto& info = dino.dinopediaInformation;
    if (labels.name)
        SetLabelKey(*labels.name, dino.nameString);
    if (labels.diet)
        SetLabelKey(*labels.diet, dino.GetDinossaurDietLocalizationKey());
    if (labels.period)
        SetLabelKey(*labels.period, info.period);
    if (labels.weight)
        labels.weight->SetText(UnitSystem::UnitSystemLocalization::Get(info.weight));
    if (labels.length)
        labels.length->SetText(UnitSystem::UnitSystemLocalization::Get(info.length));
    if (labels.description)
        labels.description->SetText(UnitSystem::UnitSystemLocalization::Get(info.description));
}

void DinopediaCard::Setup(std::shared_ptr<Catalogue::DinossaurConfig> config, bool& completed, bool overrideLocked)
{
    config_ = std::move(config);
    // Answered before the null check, so a caller that counts complete skeletons gets false for a
    // missing configuration.
    completed = false;
    if (!config_)
        return;
    // Setup may run again on the same card. Without this, a second run would add a second
    // listener, and a card that has become locked would keep its old one.
    if (button)
        button->onClick.RemoveAllListeners();
    if (auto* alert = badge ? badge->GetComponent<Widgets::AlertPrefs>() : nullptr)
    {
        alert->alertPref = DinopediaPrefPrefix + config_->dinossaurName;
        alert->CheckAlert();
    }

    auto manager = Catalogue::DinossaurFossilManager::Instance();
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    int revealed = 0;
    // Also fills `revealed`, the first number of the bone count below.
    completed = manager->IsDinossaurComplete(config_->id, revealed);
    // A drawn picture carries its own colours; the diet's colour stands in without one.
    pictureColor = config_->image.empty() ? DietColor(*config_) : Color::White();
    // Needs pictureColor, which the arrival callback reads. locked_ is worked out only afterwards,
    // but the colours set further down also cover a picture that arrives within this call.
    LoadPicture();
    if (nameText)
        SetLabelKey(*nameText, config_->nameString);
    SetShown(starsGroup, completed);
    SetShown(completeMark, completed);

    // Without an inventory service nothing counts as unlocked, so the card is locked unless
    // overrideLocked is set.
    const bool unlocked = inventory && inventory->HasDinoUnlocked(config_->id);
    locked_ = !unlocked && !overrideLocked;
    if (locked_)
    {
        if (picture)
            picture->SetColor(Multiply(pictureColor, LockedPictureColor));
        if (background)
            background->SetColor(Multiply(backgroundColor, LockedBackgroundColor));
        SetShown(nameText ? &nameText->gameObject() : nullptr, false);
        if (boneCountText)
        {
            SetShown(&boneCountText->gameObject(), true);
            boneCountText->SetText("?");
        }
        if (button)
            button->SetInteractable(false);
        // No tap listener has been added by now, while `completed` already holds its answer, so a
        // locked card can still count as complete in the panel.
        return;
    }

    // Puts back what the locked branch changed, so a later Setup can turn a locked card into an
    // open one.
    if (picture)
        picture->SetColor(pictureColor);
    if (background)
        background->SetColor(backgroundColor);
    SetShown(nameText ? &nameText->gameObject() : nullptr, true);
    if (button)
    {
        button->SetInteractable(true);
        // The listener keeps its own shared pointer, so the configuration lives as long as the
        // listener does.
        button->onClick.AddListener([config = config_]
                                    { OpenSkeletonViewer(*config, MuseumBackAction::OPEN_DINOPEDIA, true); });
    }
    if (completed)
    {
        // With a rarity worth 2 stars, images 0 and 1 get the filled colour and image 2 the empty
        // one.
        const int filled = Catalogue::DinossaurFossilManager::RarityToStars.at(manager->GetDinossaurRarity(config_->id));
        for (size_t i = 0; i < stars.size(); ++i)
            if (stars[i])
                stars[i]->SetColor(static_cast<int>(i) < filled ? filledStarColor : emptyStarColor);
        SetShown(boneCountText ? &boneCountText->gameObject() : nullptr, false);
    }
    else if (boneCountText)
    {
        SetShown(&boneCountText->gameObject(), true);
        // With 3 bones revealed out of 12 the label reads "3/12".
        boneCountText->SetText(std::to_string(revealed) + "/" + std::to_string(config_->NumberOfBones()));
    }
}

void DinopediaCard::LoadPicture()
{
    if (!picture)
        return;
    // The card's colour (the locked tint) is put back on arrival: it may have changed while the picture loaded.
    engine::Handle<DinopediaCard> self(this);
    // The callback goes through the handle instead of `this`, because hiding the panel destroys
    // its cards while a picture may still be loading.
    picture_.Load(*picture, config_->image,
                  [self]
                  {
                      if (auto* card = self.Get(); card && card->picture)
                          card->picture->SetColor(card->locked_ ? Multiply(card->pictureColor, LockedPictureColor)
                                                                : card->pictureColor);
                  });
}

void DinopediaCard::OnDestroy() { picture_.Release(); }

void DinoInfoBadgeIcon::SetEnabled(bool state)
{
    if (icon)
        icon->SetActive(state);
    if (lockIcon)
        lockIcon->SetActive(!state);
    if (activeBackground)
        activeBackground->SetActive(state);
}

engine::Vector3 DinoInfoBadgeIcon::GetPosition() const { return gameObject().transform().position(); }

void DinopediaPanel::OnEnable()
{
    // Without a root or a template no card is made, and the screen change below is not reported
    // either.
    if (!cardsRoot || !cardTemplate)
        return;
    int complete = 0;
    for (const auto& dino : Catalogue::DinossaurFossilManager::Instance()->GetAllDinos())
    {
        DinopediaCard* card = cardTemplate(cardsRoot->gameObject());
        // A card that could not be made is left out of both numbers of the counter.
        if (!card)
            continue;
        bool completed = false;
        card->Setup(dino, completed);
        complete += completed ? 1 : 0;
        cards_.push_back(card);
    }
    const auto count = static_cast<float>(cards_.size());
    // A row takes 500: the card's 480 plus the gap of 20. Seven cards give 7 / 3 = 2.33, rounded
    // up to 3 rows, so 3 * 500 + 500 = 2000, with one row's height to spare. The count is a float
    // so that a part-filled last row is not cut off.
    SetContentHeight(*cardsRoot, std::ceil(count / 3) * 500 + 500);
    if (counterText)
        counterText->SetText(std::to_string(complete) + "/" + std::to_string(cards_.size()));
    if (auto* screens = ScreenStateController::Instance())
        screens->ChangeScreen(ScreenName);
}

void DinopediaPanel::OnDisable()
{
    for (auto* card : cards_)
        if (card)
            engine::GameObject::Destroy(&card->gameObject());
    // Cards() would otherwise hand out destroyed cards, and the next OnEnable would add its own to
    // them and double the counter's total.
    cards_.clear();
}

DinopediaCard* BuildDinopediaCard(engine::GameObject& parent)
{
    using namespace PopupLook;
    auto* backgroundImage = UiBuilder::CreateImage(parent, "DinopediaCard", {320, 480}, CardPaper);
    auto& object = backgroundImage->gameObject();
    auto* button = object.AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(backgroundImage);
    auto* card = object.AddComponent<DinopediaCard>();
    card->button = button;
    card->background = backgroundImage;
    card->backgroundColor = CardPaper;
    card->picture = UiBuilder::CreateImage(object, "Picture", {280, 260}, Color::White(), nullptr, {0, 80});
    // Keeps the picture from catching the tap meant for the button behind it.
    card->picture->SetRaycastTarget(false);
    card->nameText = CreateKeyLabel(object, "Name", 34, {300, 60}, {0, -90}, Ink);
    card->boneCountText = CreateLabel(object, "BoneCount", "", 36, {300, 60}, {0, -170}, Clay);
    // The stars sit in the same place as the bone count, as Setup shows just one of the two on an
    // open card.
    auto* stars = UiBuilder::CreateRect(object, "Stars", {300, 60}, {0, -170});
    // The three stars land at x = -70, 0 and 70, centred in their group.
    for (int i = 0; i < DinopediaCard::StarCount; ++i)
        card->stars.push_back(UiBuilder::CreateImage(stars->gameObject(), "Star" + std::to_string(i), {50, 50},
                                                     card->emptyStarColor, nullptr,
                                                     {static_cast<float>(i - 1) * 70.0f, 0}));
    card->starsGroup = &stars->gameObject();
    auto* mark = LocalizedLabel(object, "Complete", TextKey("DinopediaComplete"), 26, {300, 40}, {0, 200}, Moss);
    card->completeMark = &mark->gameObject();
    auto* dot = CreateAlertDot(object, {135, 215});
    // The preference key stays unset here, since the card has no dinosaur yet; Setup supplies it.
    auto* alert = dot->gameObject().AddComponent<Widgets::AlertPrefs>();
    alert->image = dot;
    dot->gameObject().SetActive(true);
    card->badge = &dot->gameObject();
    return card;
}

DinopediaPanel* BuildDinopediaScreen(engine::GameObject& parent, Vector2 size, Vector2 position)
{
    using namespace PopupLook;
    auto* rect = UiBuilder::CreateRect(parent, "DinopediaScreen", size, position);
    auto& screen = rect->gameObject();
    // Switched off before the panel is added, so that OnEnable cannot run while cardsRoot and
    // cardTemplate are still null. The screen is returned inactive, and the caller switches it on.
    screen.SetActive(false);
    auto* panel = screen.AddComponent<DinopediaPanel>();
    LocalizedLabel(screen, "Title", TextKey("DinopediaTitle"), 56, {700, 90}, {-120, size.y / 2 - 60}, Amber);
    panel->counterText = CreateLabel(screen, "Counter", "0/0", 48, {260, 90}, {size.x / 2 - 160, size.y / 2 - 60}, Paper);
    // The cell height, the gap and the three columns are repeated as 500 and 3 in
    // DinopediaPanel::OnEnable; change them together.
    panel->cardsRoot = CreateScrollGrid(screen, "Cards", {size.x, size.y - 140}, {0, -70}, {320, 480}, {20, 20}, 3);
    panel->cardTemplate = &BuildDinopediaCard;
    return panel;
}

} // namespace Cretavale::CollectionScreens
