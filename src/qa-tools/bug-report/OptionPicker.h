#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/widgets/UiEvent.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Text;
}

namespace QuillGames::QATools
{

// A picker of one option among several: "<" and ">" buttons step through them (round), the label shows the
// chosen one.
class OptionPicker : public engine::Behaviour
{
public:
    engine::ui::UiEvent<int> onValueChanged;
    engine::ui::Text* label = nullptr;

    // Builds the picker (its "Previous" and "Next" buttons and "Label") under `parent`.
    static OptionPicker* Create(engine::GameObject& parent, std::string name, float width, float y);

    // Replaces the options; the value goes to 0 without notice.
    void SetOptions(std::vector<std::string> options);
    const std::vector<std::string>& Options() const { return options_; }
    int value() const { return value_; }
    // Raises onValueChanged when it changes; out of range is clamped.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    const std::string& Current() const;
    void Step(int by);

private:
    void Show();

    std::vector<std::string> options_;
    int value_ = 0;
};

} // namespace QuillGames::QATools
