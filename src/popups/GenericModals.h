#pragma once

#include "audio/AudioManager.h"
#include "screens/Modal.h"

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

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

// A speaker of the tutorial's dialogues: the localization key of the name and the colour of the portrait.
struct DialogCharacterData
{
    std::string nameLocaleKey;
    engine::Color portrait;
    std::string initial; // the letter on the portrait
};

// A character's lines, one after another: the character's portrait and name, the line and a "next" button. The
// line appears letter by letter; a tap anywhere shows it whole, the next tap goes on (the "next" button goes on at
// once). The main callback runs once the player has read the last line (closed any other way, it does not run).
// Opened with [speaker's localization key ("profTriciaCharacterName", ...), lines (already localized)].
class DialogueModal : public Modal
{
public:
    static constexpr const char* Address = "DialogueModal";
    static constexpr float LettersPerSecond = 60;

    engine::ui::Text* characterNameText = nullptr;
    engine::ui::Text* bodyText = nullptr;
    engine::ui::Image* characterImage = nullptr;
    engine::ui::Text* characterInitial = nullptr;
    std::vector<DialogCharacterData> dialogCharacterDataArray;
    AudioClipPtr openModalClip;

    void OpenModal(const Parameters& parameters) override;
    // The full-screen tap: the whole line while it still appears, else the next line.
    void OnScreenTap();
    // The line has appeared whole (the letters' animation calls it at its end, a tap skips to it).
    void OnTextAppearFinishAnimationEvent() { hasFinishedShowAnimation = true; }
    // The next line, or the callback and the close after the last.
    void Next();
    void SetupDialogue(const std::string& line);
    size_t Line() const { return line_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    bool HasFinishedShowAnimation() const { return hasFinishedShowAnimation; }
    const std::string& CharacterName() const { return characterName; }

protected:
    void Update() override;

private:
    void ShowLine();

    std::vector<std::string> lines_;
    size_t line_ = 0;
    std::string characterName;
    std::string shownLine_;
    double appeared_ = 0;
    bool hasFinishedShowAnimation = false;
};

// The tutorial's three speakers (their names' localization keys).
struct CharacterName
{
    static constexpr const char* Tricia = "profTriciaCharacterName";
    static constexpr const char* RadarCharacter = "radarCharacterName";
    static constexpr const char* Scientist = "scientistCharacterName";
};

// Registers the popups' object templates (the catalogue names them by address).
void RegisterGenericPopupTemplates();

// A parameter of a modal as text: a std::string or a C string; empty otherwise.
std::string ParameterText(const Modal::Parameters& parameters, size_t index);

} // namespace Cretavale
