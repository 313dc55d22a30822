#pragma once

#include "audio/AudioManager.h"
#include "screens/Modal.h"

#include <memory>
#include <string>

namespace engine::ui
{
class Text;
}
namespace QuillGames
{
class IPrivacyPolicyGDPR;
}

namespace Cretavale
{

// The legacy privacy popup: the question, agree and refuse, and the privacy-policy and terms pages. A press
// runs the matching callback, stores the answer and closes the popup.
class GDPRModal : public Modal
{
public:
    static constexpr const char* Address = "GDPRModal";
    static constexpr int AgreeIndex = 1;
    static constexpr int RefuseIndex = 2;

    engine::ui::Text* bodyText = nullptr;
    engine::ui::Text* agreeText = nullptr;
    engine::ui::Text* refuseText = nullptr;
    engine::ui::Text* privacyPolicyText = nullptr;
    engine::ui::Text* termsOfServiceText = nullptr;
    AudioClipPtr openModalClip;

    void OpenModal(const Parameters& parameters) override;
    // 1 agrees, 2 refuses; anything else only gives the screen back.
    void Pressed(int statusIndex);
    void OpenTerms();
    void OpenPrivacy();

private:
    std::shared_ptr<QuillGames::IPrivacyPolicyGDPR> privacyPolicy_;
    std::string privacyPolicyLink_;
    std::string termsOfServiceLink_;
};

// Registers the popup's object template (the catalogue names it "GDPRModal").
void RegisterGDPRModal();

} // namespace Cretavale
