#pragma once

#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/UiEvent.h"

#include <string>

namespace engine::ui
{

class Text;

// A text field: a tap gives it the keyboard (one field at a time has it), and while it has it the text typed
// in each frame (engine::Input::inputString) is appended and Backspace takes the last character away. A
// multi-line field turns Return into a line break; a single-line one loses the keyboard on Return. The
// `textComponent` shows the text (with a caret while typing), or `placeholder` in grey when it is empty.
class InputField : public Selectable, public IPointerClickHandler
{
public:
    UiEvent<std::string> onValueChanged;

    Text* textComponent = nullptr;
    std::string placeholder;
    bool multiLine = false;
    // Characters (UTF-8 code points) at most; 0 means no limit.
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    // Raises onValueChanged when the text changes (cut to the limit first).
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show();
    std::string Limited(std::string text) const;

    std::string text_;
};

} // namespace engine::ui
