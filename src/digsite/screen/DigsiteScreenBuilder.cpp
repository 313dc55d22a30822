#include "ads/button/RewardedAdButton.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/powerups/PowerUpRadarUi.h"
#include "digsite/screen/DigsiteCanvas.h"
#include "economy/trinkets/TrinketType.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "localization/LocalizationUtils.h"
#include "localization/LocalizedComponents.h"
#include "popups/PopupLook.h"
#include "widgets/GenericWidgets.h"

namespace Cretavale::Digsite
{

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::UiBuilder;
using QuillGames::TolmarLocalization::TextKey;
using QuillGames::TolmarLocalization::UI::TextLocalize;

namespace
{
const Color Shade{0.08f, 0.07f, 0.05f, 0.72f};
const Color EnergyYellow{0.98f, 0.80f, 0.18f, 1};
const Color BarBack{0.18f, 0.14f, 0.10f, 1};

engine::ui::Text* Label(GameObject& parent, const char* name, const std::string& text, int size, Vector2 box,
                        Vector2 at, Color color = PopupLook::Paper)
{
    return PopupLook::CreateLabel(parent, name, text, size, box, at, color);
}

// A counter of the heads-up display: its caption and its "found / total" text.
GameObject* Counter(GameObject& parent, const char* name, const char* captionKey, Vector2 at,
                    engine::ui::Text*& text)
{
    auto* back = UiBuilder::CreateImage(parent, name, {300, 120}, Shade, nullptr, at);
    PopupLook::LocalizedLabel(back->gameObject(), "Caption", captionKey, 30, {280, 44}, {0, 30}, PopupLook::Paper);
    text = Label(back->gameObject(), "Count", "0 / 0", 44, {280, 60}, {0, -20});
    return &back->gameObject();
}

ResultBox* MakeBox(GameObject& parent, const char* name, const char* captionKey, Color color, bool dino,
                   TextLocalize** nameOut)
{
    auto* face = UiBuilder::CreateImage(parent, name, {220, 200}, color);
    GameObject& root = face->gameObject();
    auto* caption = PopupLook::LocalizedLabel(root, "Name", captionKey, 28, {210, 90}, {0, 40}, PopupLook::Paper);
    ResultBox* box = dino ? root.AddComponent<DinoSpecificResultBox>() : root.AddComponent<ResultBox>();
    box->amountText = Label(root, "Amount", "x0", 48, {200, 70}, {0, -50});
    if (nameOut)
        *nameOut = caption->gameObject().GetComponent<TextLocalize>();
    return box;
}

// Lays the spawned boxes out in a row centred in the holder.
void LayOutRow(GameObject& holder)
{
    std::vector<GameObject*> shown;
    for (GameObject* child : holder.Children())
        if (child->activeSelf())
            shown.push_back(child);
    const float step = 240;
    float x = -step * static_cast<float>(shown.size() - 1) / 2;
    for (GameObject* child : shown)
    {
        child->GetComponent<engine::ui::RectTransform>()->anchoredPosition = Vector2{x, 0};
        x += step;
    }
}

GameObject* BuildResults(GameObject& root, DigsiteCanvas& canvas)
{
    GameObject* ending = PopupLook::CreateRoot(&root, "DigsiteEnding");
    GameObject& card = PopupLook::CreateCard(*ending, {940, 1200});
    PopupLook::LocalizedLabel(card, "Title", TextKey("DigsiteResultsTitleLocaleKey"), 60, {880, 100}, {0, 520});

    auto* modal = ending->AddComponent<ResultModal>();
    auto line = [&](const char* name, const char* key, float y, engine::ui::Text*& text) -> GameObject*
    {
        auto* row = UiBuilder::CreateRect(card, name, {800, 70}, {0, y});
        PopupLook::LocalizedLabel(row->gameObject(), "Caption", key, 40, {500, 70}, {-150, 0});
        text = Label(row->gameObject(), "Count", "0/0", 44, {250, 70}, {250, 0}, PopupLook::Ink);
        return &row->gameObject();
    };
    line("FossilLine", TextKey("DigsiteFossilsLocaleKey"), 400, modal->fossilCounterText);
    modal->amberCounter = line("AmberLine", TextKey("DigsiteAmberLocaleKey"), 320, modal->amberCounterText);
    modal->collectionItemCounter =
        line("CollectionItemLine", TextKey("DigsiteItemsLocaleKey"), 240, modal->collectionItemCounterText);

    auto* boxes = UiBuilder::CreateRect(card, "ResultBoxes", {880, 240}, {0, 20});
    modal->resultBoxesObject = &boxes->gameObject();
    modal->boxesHolder = &UiBuilder::CreateRect(boxes->gameObject(), "BoxesHolder", {880, 240})->gameObject();
    GameObject* holder = modal->boxesHolder;
    modal->fossilBoxTemplate = [holder](GameObject& parent)
    {
        TextLocalize* name = nullptr;
        auto* box = static_cast<DinoSpecificResultBox*>(
            MakeBox(parent, "FossilBox", DinoSpecificResultBox::QUESTION_MARKS_LOCALE_KEY, PopupLook::Clay, true, &name));
        box->dinoNameLocalize = name;
        LayOutRow(*holder);
        return box;
    };
    modal->amberBoxTemplate = [holder](GameObject& parent)
    {
        auto* box = MakeBox(parent, "AmberBox", TextKey("DigsiteAmberLocaleKey"), PopupLook::Amber, false, nullptr);
        LayOutRow(*holder);
        return box;
    };
    modal->collectionItemObject = MakeBox(*modal->boxesHolder, "CollectionItemBox", TextKey("DigsiteItemsLocaleKey"),
                                          PopupLook::Moss, false, nullptr);
    modal->collectionItemObject->gameObject().SetActive(false);
    modal->emptyStateObject =
        &PopupLook::LocalizedLabel(card, "EmptyState", TextKey("DigsiteResultsEmptyLocaleKey"), 44, {800, 200},
                                   {0, 20})
             ->gameObject();

    auto* returnButton = PopupLook::CreateButton(card, "ReturnButton", "", PopupLook::Moss,
                                                 [&canvas] { canvas.EndDigsite(); }, {760, 140}, {0, -300});
    modal->returnButton = returnButton;
    modal->returnButtonText = PopupLook::ButtonLabel(*returnButton);
    modal->goToLabAlert =
        &UiBuilder::CreateImage(returnButton->gameObject(), "GoToLabAlert", {40, 40}, {0.9f, 0.15f, 0.1f, 1}, nullptr,
                                {360, 55})
             ->gameObject();
    auto* replay = PopupLook::CreateButton(card, "ReplayButton", "", PopupLook::Amber,
                                           [&canvas] { canvas.ReplayDigsite(); }, {760, 140}, {0, -470});
    PopupLook::LocalizedLabel(replay->gameObject(), "Caption", TextKey("DigsiteReplayLocaleKey"), 44, {480, 100},
                              {-110, 0}, PopupLook::Paper);
    modal->replayButtonText = PopupLook::ButtonLabel(*replay);
    modal->replayButtonText->rectTransform()->anchoredPosition = Vector2{250, 0};
    modal->replayButton = &replay->gameObject();
    canvas.resultModal = modal;
    return ending;
}

GameObject* BuildOutOfEnergy(GameObject& root, DigsiteCanvas& canvas, DigsiteController& controller)
{
    GameObject* panelRoot = PopupLook::CreateRoot(&root, "OutOfEnergyPanel");
    GameObject& card = PopupLook::CreateCard(*panelRoot, {900, 1080});
    PopupLook::LocalizedLabel(card, "Title", TextKey("OutOfEnergyTitleLocaleKey"), 64, {860, 110}, {0, 440});
    PopupLook::LocalizedLabel(card, "Body", TextKey("OutOfEnergyBodyLocaleKey"), 40, {820, 200}, {0, 290});

    auto* panel = panelRoot->AddComponent<OutOfEnergyPanel>();
    panel->digsiteController = &controller;
    auto* buy = PopupLook::CreateButton(card, "HardCurrencyButton", "", PopupLook::Moss,
                                        [panel] { panel->TryBuyEnergy(); }, {700, 140}, {0, 120});
    PopupLook::LocalizedLabel(buy->gameObject(), "Caption", TextKey("OutOfEnergyBuyLocaleKey"), 44, {380, 100},
                              {-140, 0}, PopupLook::Paper);
    PopupLook::ButtonLabel(*buy)->SetText("");
    auto* price = buy->gameObject().AddComponent<Widgets::CurrencyModal>();
    price->currencyText = Label(buy->gameObject(), "Price", "", 44, {160, 100}, {170, 0});
    price->currencyImage = UiBuilder::CreateImage(buy->gameObject(), "Icon", {70, 70}, Color::White(), nullptr,
                                                  {280, 0});
    panel->hardCurrencyButton = buy;
    panel->currencyModal = price;

    auto* ad = CreateRewardedAdButton(card, RewardedAdContext::MORE_ENERGY, Trinkets::TrinketType::ENERGY, {0, -50},
                                      {700, 140});
    ad->onVideoAdWatched.AddListener([panel](bool watched) { panel->OnAdFinished(watched); });
    panel->rewardedAdButton = ad;

    auto* free = PopupLook::LocalizedButton(card, "FreeRefillButton", TextKey("OutOfEnergyFreeLocaleKey"),
                                            PopupLook::Amber, [panel] { panel->RecoveryEnergy(); }, {700, 130},
                                            {0, -220});
    panel->freeRecoveryButton = &free->gameObject();
    PopupLook::LocalizedButton(card, "EndDigButton", TextKey("OutOfEnergyEndLocaleKey"), PopupLook::Clay,
                               [panel] { panel->EndVisit(); }, {700, 130}, {0, -380});
    canvas.outOfEnergyPanel = panel;
    return panelRoot;
}
} // namespace

DigsiteCanvas* BuildDigsiteScreen(GameObject& canvasRoot, DigsiteController& controller)
{
    GameObject* root = GameObject::Create("DigsiteHud", &canvasRoot);
    root->SetActive(false);
    root->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* canvas = root->AddComponent<DigsiteCanvas>();
    canvas->digsiteController = &controller;
    canvas->openDigsiteClip = engine::audio::Audio::LoadClip("Audio/OpenModal");
    canvas->openResultsClip = engine::audio::Audio::LoadClip("Audio/CollectFossil");

    // The energy bar across the top, its fill scaled from the left.
    auto* bar = UiBuilder::CreateImage(*root, "EnergyBar", {560, 70}, BarBack, nullptr, {40, 860});
    auto* fill = UiBuilder::CreateImage(bar->gameObject(), "EnergyFill", {548, 58}, EnergyYellow);
    auto* fillRect = fill->rectTransform();
    fillRect->anchorMin = fillRect->anchorMax = Vector2{0, 0.5f};
    fillRect->pivot = Vector2{0, 0.5f};
    fillRect->anchoredPosition = Vector2{6, 0};
    canvas->energyBarScaleObject = &fill->gameObject();
    canvas->energyText = Label(bar->gameObject(), "EnergyText", "0 / 0", 40, {540, 70}, {0, 0}, PopupLook::Ink);
    PopupLook::LocalizedLabel(*root, "EnergyCaption", TextKey("DigsiteEnergyLocaleKey"), 32, {560, 50}, {40, 800},
                              PopupLook::Ink);

    canvas->fossilCountObject =
        Counter(*root, "FossilCounter", TextKey("DigsiteFossilsLocaleKey"), {-360, 700}, canvas->fossilCountText);
    canvas->amberCountObject =
        Counter(*root, "AmberCounter", TextKey("DigsiteAmberLocaleKey"), {0, 700}, canvas->amberCountText);
    canvas->CollectionItemCountObject = Counter(*root, "CollectionItemCounter", TextKey("DigsiteItemsLocaleKey"),
                                                {360, 700}, canvas->CollectionItemCountText);

    auto* quit = PopupLook::LocalizedButton(*root, "QuitButton", TextKey("DigsiteQuitLocaleKey"), PopupLook::Clay,
                                            [&controller] { controller.ShowQuitDigsiteModal(); }, {200, 100},
                                            {-420, 860});
    canvas->quitDigsiteButton = &quit->gameObject();
    auto* getAll = PopupLook::CreateButton(*root, "GetAllButton", "QA: get all", PopupLook::Ink,
                                           [&controller] { controller.DebugUncoverAllFossils(); }, {300, 100},
                                           {380, -860});
    getAll->gameObject().SetActive(false);
    canvas->getAllDebugButton = &getAll->gameObject();

    // The radar: its button and purchase panel, under the panels of the visit's end.
    canvas->powerUpButtonObjects.push_back(PowerUps::BuildPowerUpRadarButton(*root, controller));

    canvas->outOfEnergyPanelObject = BuildOutOfEnergy(*root, *canvas, controller);
    canvas->DigsiteEnding = BuildResults(*root, *canvas);

    controller.digsiteCanvas = canvas;
    root->SetActive(true);
    return canvas;
}

} // namespace Cretavale::Digsite
