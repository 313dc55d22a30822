#pragma once

#include "audio/AudioManager.h"
#include "screens/Modal.h"

namespace engine::ui
{
class Text;
}

namespace Cretavale
{

// A message with one button. Its press callback runs whenever it closes, once.
class WarningModal : public Modal
{
public:
    static constexpr const char* Address = "WarningModal";

    engine::ui::Text* bodyText = nullptr;
    engine::ui::Text* buttonText = nullptr;
    AudioClipPtr openModalClip;

    void OpenModal(const Parameters& parameters) override;
    void ClosePopup() override;
};

// A question with a confirm and a refuse button; closed any other way it runs neither callback.
class ConfirmationModal : public Modal
{
public:
    static constexpr const char* Address = "ConfirmationModal";

    engine::ui::Text* bodyText = nullptr;
    engine::ui::Text* confirmText = nullptr;
    engine::ui::Text* refuseText = nullptr;
    AudioClipPtr openModalClip;

    void OpenModal(const Parameters& parameters) override;
    void Accept();
    void Decline();
};

// Registers the popups' object templates (the catalogue names them by address).
void RegisterGenericPopupTemplates();

// A parameter of a modal as text: a std::string or a C string; empty otherwise.
std::string ParameterText(const Modal::Parameters& parameters, size_t index);

} // namespace Cretavale
