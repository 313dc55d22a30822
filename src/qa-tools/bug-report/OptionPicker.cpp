/*
 * Keeps a list of options and the index of the chosen one, and mirrors that choice in a label.
 * Button clicks go through Step to SetValue, which stores the index through SetValueWithoutNotify
 * and then tells listeners. SetOptions resets the index silently, so a caller that needs a
 * reaction must trigger it itself.
 */
#include "qa-tools/bug-report/OptionPicker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"

#include <algorithm>

namespace QuillGames::QATools
{

OptionPicker* OptionPicker::Create(engine::GameObject& parent, std::string name, float width, float y)
{
    using engine::ui::UiBuilder;
    auto* back = UiBuilder::CreateImage(parent, std::move(name), {width, 90}, {0.9f, 0.9f, 0.86f, 1}, nullptr, {0, y});
    auto& object = back->gameObject();
    auto* picker = object.AddComponent<OptionPicker>();
    UiBuilder::CreateButton(object, "Previous", "<", [picker] { picker->Step(-1); }, {90, 90}, {-width / 2 + 45, 0});
    UiBuilder::CreateButton(object, "Next", ">", [picker] { picker->Step(1); }, {90, 90}, {width / 2 - 45, 0});
    picker->label = UiBuilder::CreateText(object, "Label", "", 32, {width - 200, 90});
    picker->label->SetColor({0.1f, 0.1f, 0.1f, 1});
    picker->label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    return picker;
}

void OptionPicker::SetOptions(std::vector<std::string> options)
{
    options_ = std::move(options);
    value_ = 0;
    Show();
}

void OptionPicker::SetValue(int value)
{
    const int before = value_;
    SetValueWithoutNotify(value);
    // Compared after clamping: with three options and index 2 chosen, SetValue(9) stays at 2 and
    // raises nothing.
    if (value_ != before)
        onValueChanged.Invoke(value_);
}

void OptionPicker::SetValueWithoutNotify(int value)
{
    // The empty case is split off because std::clamp with an upper bound of -1 below 0 is
    // undefined.
    value_ = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    Show();
}

const std::string& OptionPicker::Current() const
{
    // Static, since the function returns a reference that must outlive the call.
    static const std::string none;
    return options_.empty() ? none : options_[static_cast<size_t>(value_)];
}

void OptionPicker::Step(int by)
{
    if (options_.empty())
        return;
    const int count = static_cast<int>(options_.size());
    // The remainder of a negative number is negative in C++, hence the added count: from 0 of 3, a
    // step of -1 gives (-1 + 3) % 3 = 2.
    SetValue(((value_ + by) % count + count) % count);
}

void OptionPicker::Show()
{
    if (label)
        label->SetText(Current());
}

} // namespace QuillGames::QATools
