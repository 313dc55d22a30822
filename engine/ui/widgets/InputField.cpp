/*
 * Edits a UTF-8 string from keyboard input and mirrors it into a Text component. One file-wide
 * pointer records which field has the keyboard, so activating a field takes it from the previous
 * one. Update gathers a frame's typing into a copy and hands it to SetText, which applies the
 * limit, redraws and notifies.
 */
#include "engine/ui/widgets/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/drawing/Text.h"

namespace engine::ui
{
namespace
{
// The field that has the keyboard, if any.
const InputField* focused = nullptr;

// UTF-8 continuation bytes have the bit form 10xxxxxx; each character has exactly one byte that is
// not of this form.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Removes trailing continuation bytes and then the lead byte, so a two-byte character goes as a
// whole.
void EraseLastCharacter(std::string& text)
{
    while (!text.empty() && IsContinuation(text.back()))
        text.pop_back();
    if (!text.empty())
        text.pop_back();
}

size_t CodePoints(const std::string& text)
{
    size_t count = 0;
    for (char c : text)
        count += IsContinuation(c) ? 0 : 1;
    return count;
}
} // namespace

void InputField::SetText(std::string text)
{
    text = Limited(std::move(text));
    if (text == text_)
        return;
    // Stored before the event, so a listener that reads text() sees the new value.
    text_ = std::move(text);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text)
{
    text_ = Limited(std::move(text));
    Show();
}

bool InputField::isFocused() const { return focused == this; }

void InputField::ActivateInputField()
{
    focused = this;
    Show();
}

void InputField::DeactivateInputField()
{
    if (focused == this)
        focused = nullptr;
    Show();
}

void InputField::OnPointerClick(PointerEventData&)
{
    if (!IsActive() || !IsInteractable())
        return;
    CountAct();
    ActivateInputField();
}

void InputField::Start() { Show(); }

void InputField::Update()
{
    if (!isFocused())
        return;
    std::string typed = Input::inputString();
    std::string next = text_;
    for (char c : typed)
        if (c != '\r' && (c != '\n' || multiLine))
            next += c;
    if (Input::GetKeyDown(KeyCode::Backspace))
        EraseLastCharacter(next);
    if (Input::GetKeyDown(KeyCode::Return))
    {
        if (multiLine)
            next += '\n';
        else
            DeactivateInputField();
    }
    // Unchanged text returns early there, so a frame without typing raises no event.
    SetText(std::move(next));
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    if (focused == this)
        focused = nullptr;
}

void InputField::OnDestroy()
{
    // The pointer must not outlive the field it names.
    if (focused == this)
        focused = nullptr;
}

void InputField::Show()
{
    if (!textComponent)
        return;
    if (text_.empty() && !isFocused())
    {
        textComponent->SetText(placeholder);
        textComponent->SetColor({0.5f, 0.5f, 0.5f, 1});
        return;
    }
    // The caret is added only to the displayed string; text_ never holds it.
    textComponent->SetText(isFocused() ? text_ + "|" : text_);
    textComponent->SetColor({0.1f, 0.1f, 0.1f, 1});
}

std::string InputField::Limited(std::string text) const
{
    if (characterLimit <= 0)
        return text;
    // Counts code points, not bytes: a limit of 2 can keep 3 bytes when one character takes two.
    while (CodePoints(text) > static_cast<size_t>(characterLimit))
        EraseLastCharacter(text);
    return text;
}

} // namespace engine::ui
