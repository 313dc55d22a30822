#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "qa-tools/panel/QAToolsAttributes.h"
#include "qa-tools/panel/QAToolsMethod.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Routine;
} // namespace engine

namespace QuillGames::QATools
{

// What the panel builds for each hook it finds: the operation and its fixed arguments.
class QAToolsBaseInfo
{
public:
    QAToolsBaseInfo(QAToolsMethod method, QAToolsArguments arguments)
        : methodInfo(std::move(method)), args(std::move(arguments))
    {
    }
    virtual ~QAToolsBaseInfo() = default;

    QAToolsMethod methodInfo;
    QAToolsArguments args;

protected:
    // Calls the operation; a failure is logged with the operation's name and gives nothing.
    std::optional<std::any> Call(QAToolsArguments values) const;
};

class QAToolsButtonInfo : public QAToolsBaseInfo
{
public:
    QAToolsButtonInfo(QAToolsMethod method, QAToolsArguments arguments, QAToolsColor color, std::string buttonName)
        : QAToolsBaseInfo(std::move(method), std::move(arguments)), Color(color), ButtonName(std::move(buttonName))
    {
    }
    void Invoke() const { Call(args); }

    QAToolsColor Color;
    std::string ButtonName;
};

class QAToolsCategoryLevelButtonInfo : public QAToolsBaseInfo
{
public:
    QAToolsCategoryLevelButtonInfo(QAToolsMethod method, QAToolsArguments arguments, std::string category)
        : QAToolsBaseInfo(std::move(method), std::move(arguments)), Category(std::move(category))
    {
    }
    void Invoke() const { Call(args); }

    std::string Category;
};

class QAToolsInputTextInfo : public QAToolsBaseInfo
{
public:
    // One kind per parameter, by its type name; a type the fields cannot give is logged ("Type X not
    // implemented") and leaves the kinds after it unset, so the row never runs.
    QAToolsInputTextInfo(QAToolsMethod method, std::string name, QAToolsColor color);

    // Converts the texts and calls the operation; true when it was called.
    bool Invoke(std::vector<std::string> stringArgs) const;
    // The texts as the kinds say, with the current locale's numbers; nothing (and a log line) when the count
    // differs or a text does not convert.
    std::optional<QAToolsArguments> TryToConvertArgs(const std::vector<std::string>& stringArgs) const;

    std::string Name;
    QAToolsColor Color;
    std::vector<QATools::ArgTypes> ArgTypes;
};

class QAToolsLabelInfo : public QAToolsBaseInfo
{
public:
    QAToolsLabelInfo(QAToolsMethod method, QAToolsArguments arguments, QAToolsColor color, float updateDelay = 1)
        : QAToolsBaseInfo(std::move(method), std::move(arguments)), Color(color), UpdateFrequency(updateDelay)
    {
    }
    // The operation's text; a failed call gives a failed task.
    engine::Task<std::string> GetValue() const;
    const QAToolsArguments& ArgList() const { return args; }
    const QAToolsMethod& MethodInfo() const { return methodInfo; }

    QAToolsColor Color;
    float UpdateFrequency = 1;
    // Raised with each new text the refresh shows.
    engine::Event<std::string> OnUpdateInvoked;
};

class QAToolsKeyboardShortcutInfo : public QAToolsBaseInfo
{
public:
    QAToolsKeyboardShortcutInfo(QAToolsMethod method, engine::KeyCode key, std::string description)
        : QAToolsBaseInfo(std::move(method), {}), Key(key), Description(std::move(description))
    {
    }
    void Invoke() const { Call(args); }

    engine::KeyCode Key;
    std::string Description;
};

class QAToolsCreditsButtonInfo : public QAToolsBaseInfo
{
public:
    QAToolsCreditsButtonInfo(QAToolsMethod method, std::string creditId, float updateFrequency)
        : QAToolsBaseInfo(std::move(method), {}), CreditId(std::move(creditId)), UpdateFrequency(updateFrequency)
    {
    }
    // Calls (creditId, value); answers the balance the operation gives (0 when it fails).
    double Invoke(const std::string& creditId, double value) const;
    double GetValue() const { return Invoke(CreditId, 0); }

    std::string CreditId;
    float UpdateFrequency = 1;
};

// The key's name as the shortcut list shows it ("F12", "Space").
std::string KeyName(engine::KeyCode key);

} // namespace QuillGames::QATools
