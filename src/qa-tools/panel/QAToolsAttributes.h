#pragma once

#include "engine/input/KeyCode.h"

#include <any>
#include <string>
#include <variant>
#include <vector>

namespace QuillGames::QATools
{

struct QAToolsColor
{
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const QAToolsColor&) const = default;
};

// Fixed argument values of a hook, typed as the operation's parameters.
using QAToolsArguments = std::vector<std::any>;

// The descriptors a QA operation is marked with; each names its category.
struct QAToolsBaseAttribute
{
    std::string category;
    const std::string& Category() const { return category; }
};

// A button inside its category; pressing it calls the operation with `Arguments`.
struct QAToolsButtonAttribute : QAToolsBaseAttribute
{
    QAToolsButtonAttribute(std::string categoryName, std::string buttonName, QAToolsArguments arguments = {},
                           float colorR = 1, float colorG = 1, float colorB = 1)
        : QAToolsBaseAttribute{std::move(categoryName)}, ButtonName(std::move(buttonName)),
          Arguments(std::move(arguments)), ColorR(colorR), ColorG(colorG), ColorB(colorB)
    {
    }
    std::string ButtonName;
    QAToolsArguments Arguments;
    float ColorR, ColorG, ColorB;
};

// A button shown on the list of categories itself, named after its category.
struct QAToolsCategoryLevelButtonAttribute : QAToolsBaseAttribute
{
    explicit QAToolsCategoryLevelButtonAttribute(std::string categoryName, QAToolsArguments arguments = {})
        : QAToolsBaseAttribute{std::move(categoryName)}, Arguments(std::move(arguments))
    {
    }
    QAToolsArguments Arguments;
};

// A row of text fields, one per parameter of the operation, and a button that runs it with what was typed.
// At most one per operation.
struct QAToolsInputText : QAToolsBaseAttribute
{
    QAToolsInputText(std::string categoryName, std::string rowName, float r = 1, float g = 1, float b = 1)
        : QAToolsBaseAttribute{std::move(categoryName)}, name(std::move(rowName)), color{r, g, b, 1}
    {
    }
    const std::string& Name() const { return name; }
    std::string name;
    QAToolsColor color;
};

// A live label: the operation gives a task of the text (with colour tags), asked for every `UpdateFrequency`
// seconds.
struct QAToolsLabel : QAToolsBaseAttribute
{
    QAToolsLabel(std::string categoryName, QAToolsArguments args = {}, float updateFrequency = 1, float r = 1,
                 float g = 1, float b = 1)
        : QAToolsBaseAttribute{std::move(categoryName)}, Arguments(std::move(args)), Color{r, g, b, 0.9f},
          UpdateFrequency(updateFrequency)
    {
    }
    QAToolsArguments Arguments;
    QAToolsColor Color;
    float UpdateFrequency = 1;
};

// A key that runs the operation; listed under "Keyboard Shortcuts".
struct QAToolsKeyboardShortcutAttribute : QAToolsBaseAttribute
{
    static constexpr const char* ShortcutsCategory = "Keyboard Shortcuts";
    QAToolsKeyboardShortcutAttribute(engine::KeyCode key, std::string description)
        : QAToolsBaseAttribute{ShortcutsCategory}, Key(key), Description(std::move(description))
    {
    }
    engine::KeyCode Key;
    std::string Description;
};

// A credits stepper: the operation takes (credit id, amount to add) and answers the balance; (id, 0) reads it.
struct QAToolsCreditsButtonAttribute : QAToolsBaseAttribute
{
    QAToolsCreditsButtonAttribute(std::string categoryName, std::string creditId, float updateFrequency = 1)
        : QAToolsBaseAttribute{std::move(categoryName)}, CreditId(std::move(creditId)),
          UpdateFrequency(updateFrequency)
    {
    }
    std::string CreditId;
    float UpdateFrequency = 1;
};

using QAToolsAttribute = std::variant<QAToolsButtonAttribute, QAToolsCategoryLevelButtonAttribute, QAToolsInputText,
                                      QAToolsLabel, QAToolsKeyboardShortcutAttribute, QAToolsCreditsButtonAttribute>;

const std::string& CategoryOf(const QAToolsAttribute& attribute);

// Kinds of text-field arguments.
enum class ArgTypes
{
    Int = 0,
    Float = 1,
    Double = 2,
    Bool = 3,
    String = 4
};

} // namespace QuillGames::QATools
