/*
 * Shows the legacy privacy question and passes the player's answer on. RegisterGDPRModal supplies
 * the function that builds the popup and wires its buttons, and ShowGDPR opens it with one
 * callback for each answer. OpenModal then fetches the privacy service and fills the labels and
 * links, and Pressed runs the callback, stores the answer and closes. Pressed and the two page
 * buttons use what OpenModal fetched, so opening has to come first.
 */
#include "prompts/legacy-consent/GDPRModal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/platform/PlatformShell.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/GameServices.h"
#include "popups/PopupLook.h"
#include "prompts/legacy-consent/IPrivacyPolicyGDPR.h"
#include "screens/ModalService.h"
#include "screens/ScreenStateController.h"

namespace Cretavale
{

namespace
{

// The label pointers start as null, so a popup built without one of them still opens.
void SetText(engine::ui::Text* label, std::string text)
{
    if (label)
        label->SetText(std::move(text));
}

} // namespace

void GDPRModal::OpenModal(const Parameters&)
{
    privacyPolicy_ = ServiceLocator::GameServices::GetService<QuillGames::IPrivacyPolicyGDPR>();
    AudioManager::PlaySFX(openModalClip, 1);
    ScreenStateController::Instance()->ChangeScreen("GDPRModal");
    // The screen was changed before this check, so a press still has a screen to return from.
    // Without the service the labels stay as built, the links stay empty, and a press runs its
    // callback but stores nothing.
    if (!privacyPolicy_)
    {
        engine::Log::Error("The privacy popup opened without the privacy policy service", "consent");
        return;
    }
    // Both links are read once here, so the page buttons open the addresses as they were when the
    // popup opened.
    privacyPolicyLink_ = privacyPolicy_->PrivacyPolicyLink();
    termsOfServiceLink_ = privacyPolicy_->TermsOfServiceLink();
    SetText(bodyText, privacyPolicy_->LocalizedPopupBody());
    SetText(agreeText, privacyPolicy_->LocalizedAgreeButtonLabel());
    SetText(refuseText, privacyPolicy_->LocalizedRefuseButtonLabel());
    SetText(privacyPolicyText, privacyPolicy_->LocalizedPrivacyPolicyLabel());
    SetText(termsOfServiceText, privacyPolicy_->LocalizedTermsOfServiceLabel());
}

void GDPRModal::Pressed(int statusIndex)
{
    // Comes before the index check, so an index such as 3 gives the screen back yet runs no
    // callback and leaves the popup open.
    ScreenStateController::Instance()->ReturnToLastScreen();
    if (statusIndex != AgreeIndex && statusIndex != RefuseIndex)
        return;
    const bool agree = statusIndex == AgreeIndex;
    if (agree)
        ConfirmCallback1();
    else
        ConfirmCallback2();
    // The store starts after the callback and is not awaited, so code woken by the callback cannot
    // count on the new answer being in the database yet.
    if (privacyPolicy_)
        privacyPolicy_->SetConsent(agree).Forget();
    ClosePopup();
}

void GDPRModal::OpenTerms()
{
    engine::PlatformShell::Current().OpenUrl(termsOfServiceLink_);
}

void GDPRModal::OpenPrivacy()
{
    engine::PlatformShell::Current().OpenUrl(privacyPolicyLink_);
}

void ModalService::ShowGDPR(std::function<void()> onAgreed, std::function<void()> onRefused)
{
    LoadAndOpenModal<GDPRModal>(GDPRModal::Address, true, std::move(onAgreed), std::move(onRefused), nullptr, {});
}

void RegisterGDPRModal()
{
    using namespace PopupLook;
    engine::Prefabs::Register(
        GDPRModal::Address,
        [](engine::GameObject* parent)
        {
            auto* root = CreateRoot(parent, GDPRModal::Address);
            auto& card = CreateCard(*root, {900, 1120});
            auto* modal = root->AddComponent<GDPRModal>();
            modal->openModalClip = AudioManager::LoadClip("Audio/OpenModal");
            modal->bodyText = CreateLabel(card, "BodyText", "", 42, {820, 560}, {0, 220});
            // The handlers hold a bare pointer to the modal, which is a component of the same root
            // that carries the card and its buttons.
            auto* agree = CreateButton(card, "AgreeButton", "", Moss,
                                       [modal] { modal->Pressed(GDPRModal::AgreeIndex); }, {380, 120}, {-205, -170});
            auto* refuse = CreateButton(card, "RefuseButton", "", Clay,
                                        [modal] { modal->Pressed(GDPRModal::RefuseIndex); }, {380, 120}, {205, -170});
            auto* privacy = CreateButton(card, "PrivacyPolicyButton", "", Amber, [modal] { modal->OpenPrivacy(); },
                                         {380, 100}, {-205, -390});
            auto* terms = CreateButton(card, "TermsOfServiceButton", "", Amber, [modal] { modal->OpenTerms(); },
                                       {380, 100}, {205, -390});
            // The buttons are created with empty captions; keeping their labels here is what lets
            // OpenModal write the localized texts into them.
            modal->agreeText = ButtonLabel(*agree);
            modal->refuseText = ButtonLabel(*refuse);
            modal->privacyPolicyText = ButtonLabel(*privacy);
            modal->termsOfServiceText = ButtonLabel(*terms);
            root->SetActive(true);
            return root;
        });
}

} // namespace Cretavale
