#pragma once

#include "audio/AudioManager.h"
#include "screens/Modal.h"

#include <string>
#include <vector>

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

// A character's lines, one after another: the character's name, the line and a "next" button; the main callback
// runs once the player has read the last line (closed any other way, it does not run).
class DialogueModal : public Modal
{
public:
    static constexpr const char* Address = "DialogueModal";

    engine::ui::Text* characterNameText = nullptr;
    engine::ui::Text* bodyText = nullptr;
    AudioClipPtr openModalClip;

    void OpenModal(const Parameters& parameters) override;
    // The next line, or the callback and the close after the last.
    void Next();
    size_t Line() const { return line_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void ShowLine();

    std::vector<std::string> lines_;
    size_t line_ = 0;
};

// Registers the popups' object templates (the catalogue names them by address).
void RegisterGenericPopupTemplates();

// A parameter of a modal as text: a std::string or a C string; empty otherwise.
std::string ParameterText(const Modal::Parameters& parameters, size_t index);

} // namespace Cretavale
