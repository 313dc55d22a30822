/*
 * Fills and runs three popups: a warning, a yes/no question and a character's dialogue. The
 * ModalService methods pack the texts into a parameter list and hand the callbacks on; each
 * OpenModal reads that list by position, so the order in a Show method and the indexes in its
 * OpenModal must change together. The templates at the end build the object trees and wire the
 * buttons to the modal methods, which run the callbacks and close the popup.
 */
#include "popups/GenericModals.h"

#include "back-key/BackKeyComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/drawing/Text.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "popups/PopupLook.h"
#include "screens/ModalService.h"

#include <algorithm>

namespace Cretavale
{

namespace
{
constexpr const char* OpenModalClipPath = "Audio/OpenModal";
}

// any_cast matches the exact stored type and converts nothing, so an int or a std::string_view
// gives empty text. An index past the end does too, which lets a caller leave out trailing
// parameters.
std::string ParameterText(const Modal::Parameters& parameters, size_t index)
{
    if (index >= parameters.size())
        return "";
    const std::any& value = parameters[index];
    if (auto* text = std::any_cast<std::string>(&value))
        return *text;
    // Building a std::string from a null pointer is undefined, so a null C string becomes empty
    // text.
    if (auto* text = std::any_cast<const char*>(&value))
        return *text ? *text : "";
    return "";
}

void WarningModal::OpenModal(const Parameters& parameters)
{
    if (bodyText)
        bodyText->SetText(ParameterText(parameters, 0));
    if (buttonText)
        buttonText->SetText("Ok");
    AudioManager::PlaySFX(openModalClip, 1);
}

// The callback sits in the override of the close itself, not in a button handler, so whoever calls
// this virtual method runs it, before the base class closes the popup.
void WarningModal::ClosePopup()
{
    ConfirmCallback1();
    Modal::ClosePopup();
}

void ConfirmationModal::OpenModal(const Parameters& parameters)
{
    if (bodyText)
        bodyText->SetText(ParameterText(parameters, 0));
    if (confirmText)
        confirmText->SetText(ParameterText(parameters, 1));
    if (refuseText)
        refuseText->SetText(ParameterText(parameters, 2));
    AudioManager::PlaySFX(openModalClip, 1);
}

// The answer's callback runs first, while the popup is still open; Decline keeps the same order.
void ConfirmationModal::Accept()
{
    ConfirmCallback1();
    ClosePopup();
}

void ConfirmationModal::Decline()
{
    ConfirmCallback2();
    ClosePopup();
}

void ModalService::ShowWarningModal(const std::string& bodyText, std::function<void()> pressCallback)
{
    LoadAndOpenModal<WarningModal>(WarningModal::Address, true, std::move(pressCallback), nullptr, nullptr,
                                   {std::any(bodyText)});
}

void ModalService::ShowConfirmationModal(std::function<void()> posCallback, std::function<void()> negCallback,
                                         const std::string& bodyText, const std::string& posBtnText,
                                         const std::string& negBtnText)
{
    // The texts go in the order ConfirmationModal::OpenModal reads them: 0 the question, 1 the
    // confirm button, 2 the refuse button.
    LoadAndOpenModal<ConfirmationModal>(ConfirmationModal::Address, true, std::move(posCallback),
                                        std::move(negCallback), nullptr,
                                        {std::any(bodyText), std::any(posBtnText), std::any(negBtnText)});
}

// The line state must be reset before ShowLine, which reads lines_ and line_ and, through
// SetupDialogue, the finished flag.
void DialogueModal::OpenModal(const Parameters& parameters)
{
    characterName = ParameterText(parameters, 0);
    if (characterNameText)
    {
        auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
        // A key without a translation is shown as it stands rather than leaving the name blank.
        auto name = localization ? localization->Get(characterName) : std::nullopt;
        characterNameText->SetText(name ? *name : characterName);
    }
    // The speaker is matched by localization key and not by the translated name, so the portrait
    // is found in every language. An unknown key is only logged: the portrait and its letter stay
    // as they were and the dialogue goes on.
    auto speaker = std::find_if(dialogCharacterDataArray.begin(), dialogCharacterDataArray.end(),
                                [this](const DialogCharacterData& data) { return data.nameLocaleKey == characterName; });
    if (speaker == dialogCharacterDataArray.end())
        engine::Log::Error("Couldn't find the character named '" + characterName + "' to add their dialog image",
                           "ui");
    else
    {
        if (characterImage)
            characterImage->SetColor(speaker->portrait);
        if (characterInitial)
            characterInitial->SetText(speaker->initial);
    }
    lines_.clear();
    if (parameters.size() > 1)
    {
        // A list is taken whole and a single text becomes a list of one. A second parameter of
        // another type gives one empty line; no second parameter leaves the list empty, and
        // ShowLine then shows empty text.
        if (auto* many = std::any_cast<std::vector<std::string>>(&parameters[1]))
            lines_ = *many;
        else
            lines_.push_back(ParameterText(parameters, 1));
    }
    line_ = 0;
    hasFinishedShowAnimation = false;
    ShowLine();
    AudioManager::PlaySFX(openModalClip, 1);
}

void DialogueModal::SetupDialogue(const std::string& line)
{
    shownLine_ = line;
    appeared_ = 0;
    if (bodyText)
        bodyText->SetText(hasFinishedShowAnimation ? line : "");
}

void DialogueModal::ShowLine()
{
    SetupDialogue(line_ < lines_.size() ? lines_[line_] : "");
}

// Does nothing once appeared_ has reached the length of the line, so a finished line costs no more
// text updates.
void DialogueModal::Update()
{
    if (!bodyText || appeared_ >= static_cast<double>(shownLine_.size()))
        return;
    // appeared_ is a fraction so that short frames add up: at 60 a second a frame of 0.01 s adds
    // 0.6, and the second such frame, at 1.2, shows the first letter. It counts bytes, so a
    // two-byte letter takes twice as long.
    appeared_ += engine::Time::deltaTime() * LettersPerSecond;
    // The minimum keeps a long frame from running past the end. Example for the loop below: in
    // "né", three bytes, appeared_ 2.3 gives 2; byte 2 is the second half of the é, so shown moves
    // to 3 and the letter appears whole.
    size_t shown = std::min(shownLine_.size(), static_cast<size_t>(appeared_));
    // Whole characters only: never cut a multi-byte letter.
    while (shown < shownLine_.size() && (static_cast<unsigned char>(shownLine_[shown]) & 0xC0) == 0x80)
        ++shown;
    bodyText->SetText(hasFinishedShowAnimation ? shownLine_ : shownLine_.substr(0, shown));
    // Tests shown and not appeared_, since stepping over a multi-byte letter can reach the end of
    // the line first.
    if (shown >= shownLine_.size())
        OnTextAppearFinishAnimationEvent();
}

void DialogueModal::OnScreenTap()
{
    if (!hasFinishedShowAnimation)
    {
        // "Skip": the line whole at once.
        OnTextAppearFinishAnimationEvent();
        // Moving the count to the end leaves Update nothing to do for this line.
        appeared_ = static_cast<double>(shownLine_.size());
        if (bodyText)
            bodyText->SetText(shownLine_);
        return;
    }
    Next();
}

void DialogueModal::Next()
{
    // Written as an addition because the size is unsigned: size() - 1 would wrap around on an
    // empty list. With three lines, line_ 0 and 1 move on and 2 ends the dialogue.
    if (line_ + 1 < lines_.size())
    {
        ++line_;
        ShowLine();
        return;
    }
    // The dialogue's state is cleared before the callback, so code called from it already finds
    // Lines() empty and Line() at 0.
    lines_.clear();
    line_ = 0;
    characterName.clear();
    ConfirmCallback1();
    ClosePopup();
}

void ModalService::ShowDialogueModal(const std::string& characterName, std::vector<std::string> bodyTexts,
                                     std::function<void()> callback)
{
    // The lines travel as one std::vector<std::string> inside a single std::any, the type that
    // DialogueModal::OpenModal tests for.
    LoadAndOpenModal<DialogueModal>(DialogueModal::Address, true, std::move(callback), nullptr, nullptr,
                                    {std::any(characterName), std::any(std::move(bodyTexts))});
}

// Each factory builds a separate tree per call and points the modal's raw pointers at children of
// that tree. The listeners capture the modal, which sits on the root above the buttons that call
// it. The root is activated last, when the fields and listeners are in place.
void RegisterGenericPopupTemplates()
{
    using namespace PopupLook;
    engine::Prefabs::Register(WarningModal::Address, [](engine::GameObject* parent) {
        auto* root = CreateRoot(parent, WarningModal::Address);
        auto& card = CreateCard(*root, {880, 620});
        auto* modal = root->AddComponent<WarningModal>();
        modal->openModalClip = AudioManager::LoadClip(OpenModalClipPath);
        modal->bodyText = CreateLabel(card, "BodyText", "", 46, {780, 380}, {0, 80});
        auto* ok = CreateButton(card, "OkButton", "Ok", Moss, [modal] { modal->ClosePopup(); }, {380, 120}, {0, -210});
        modal->buttonText = ButtonLabel(*ok);
        // The back key closes it as the button would.
        ok->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();
        root->SetActive(true);
        return root;
    });
    engine::Prefabs::Register(ConfirmationModal::Address, [](engine::GameObject* parent) {
        auto* root = CreateRoot(parent, ConfirmationModal::Address);
        auto& card = CreateCard(*root, {880, 620});
        auto* modal = root->AddComponent<ConfirmationModal>();
        modal->openModalClip = AudioManager::LoadClip(OpenModalClipPath);
        modal->bodyText = CreateLabel(card, "BodyText", "", 46, {780, 380}, {0, 80});
        auto* yes = CreateButton(card, "ConfirmButton", "", Moss, [modal] { modal->Accept(); }, {360, 120}, {-200, -210});
        auto* no = CreateButton(card, "RefuseButton", "", Clay, [modal] { modal->Decline(); }, {360, 120}, {200, -210});
        modal->confirmText = ButtonLabel(*yes);
        modal->refuseText = ButtonLabel(*no);
        // The back key is linked to the refuse button, so backing out counts as a no and runs the
        // refuse callback.
        no->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();
        root->SetActive(true);
        return root;
    });
    engine::Prefabs::Register(DialogueModal::Address, [](engine::GameObject* parent) {
        auto* root = CreateRoot(parent, DialogueModal::Address);
        auto& card = CreateCard(*root, {940, 560});
        auto* modal = root->AddComponent<DialogueModal>();
        modal->openModalClip = AudioManager::LoadClip(OpenModalClipPath);
        // A tap anywhere around the card reads on; the card's own button goes on at once.
        if (engine::GameObject* backdrop = root->Find("Backdrop"))
            backdrop->AddComponent<engine::ui::Button>()->onClick.AddListener([modal] { modal->OnScreenTap(); });
        // These keys must equal the first parameter given to ShowDialogueModal, or OpenModal finds
        // no portrait for the speaker.
        modal->dialogCharacterDataArray = {
            {CharacterName::Tricia, {0.80f, 0.45f, 0.30f, 1}, "T"},
            {CharacterName::Scientist, {0.30f, 0.55f, 0.75f, 1}, "S"},
            {CharacterName::RadarCharacter, {0.45f, 0.65f, 0.35f, 1}, "R"},
        };
        modal->characterImage = engine::ui::UiBuilder::CreateImage(card, "CharacterImage", {150, 150},
                                                                   {0.6f, 0.6f, 0.6f, 1}, nullptr, {-360, 250});
        modal->characterInitial = engine::ui::UiBuilder::CreateText(modal->characterImage->gameObject(),
                                                                    "Initial", "", 80, {150, 150});
        modal->characterNameText = CreateLabel(card, "CharacterName", "", 44, {860, 80}, {0, 210}, Clay);
        modal->bodyText = CreateLabel(card, "BodyText", "", 42, {860, 280}, {0, 20});
        auto* next = CreateButton(card, "NextButton", "", Moss, [modal] { modal->Next(); }, {300, 110}, {0, -200});
        ButtonLabel(*next)->SetText(">>");
        // Linked to the next button, the back key reads on line by line and closes the dialogue
        // only after the last one.
        next->gameObject().AddComponent<BackKey::BackKeyLinkToUIButton>();
        root->SetActive(true);
        return root;
    });
}

} // namespace Cretavale
