#include "qa-tools/start/GameQATools.h"

#include "database/qa/DatabaseQATools.h"
#include "qa-tools/bug-report/QAToolsClickUp.h"
#include "qa-tools/panel/QAHelpers.h"
#include "qa-tools/start/DebugController.h"

#include <fmt/format.h>

namespace Cretavale
{
namespace QA = QuillGames::QATools;

namespace
{
void DebugConsoleHooks(QA::QAToolsRegistry& registry)
{
    struct Hook
    {
        const char* button;
        const char* operation;
        void (*function)();
    };
    const Hook hooks[] = {
        {"Export Warnings", "ExportWarningLogs", &QA::DebugConsoleQATools::ExportWarningLogs},
        {"Export Errors", "ExportErrorLogs", &QA::DebugConsoleQATools::ExportErrorLogs},
        {"Export Full Log", "ExportFullLogs", &QA::DebugConsoleQATools::ExportFullLogs},
        {"Copy Warnings", "CopyWarningLogs", &QA::DebugConsoleQATools::CopyWarningLogs},
        {"Copy Errors", "CopyErrorLogs", &QA::DebugConsoleQATools::CopyErrorLogs},
        {"Copy Full Log", "CopyFullLogs", &QA::DebugConsoleQATools::CopyFullLogs},
        {"Copy Selected Log", "CopySelectedLog", &QA::DebugConsoleQATools::CopySelectedLog},
    };
    for (const auto& hook : hooks)
        registry.Add(QA::QAToolsButtonAttribute("Debug Console", hook.button, {}, 1, 1, 1),
                     QA::StaticMethod(std::string("DebugConsoleQATools.") + hook.operation, hook.function));
}

void TimeScaleHooks(QA::QAToolsRegistry& registry)
{
    struct Hook
    {
        const char* button;
        float scale;
        float r, g, b;
    };
    const Hook hooks[] = {
        {"time 20x", 20, 1, 1, 0.5f},        {"time 2x", 2, 1, 1, 0.5f},          {"time 5x", 5, 1, 1, 0.5f},
        {"time 100x", 100, 1, 1, 0.5f},      {"Normal Time", 1, 0.2f, 1, 0.2f},   {"time 1/2", 0.5f, 1, 1, 1},
        {"time 1/5", 0.2f, 1, 1, 1},         {"time 1/20", 0.05f, 1, 1, 1},       {"Over 1/100", 0.01f, 1, 1, 1},
        {"Stop time!", 0, 1, 0.3f, 0.3f},
    };
    const auto method = QA::StaticMethod("TimeScale.UnlockAll", &QA::TimeScale::UnlockAll);
    for (const auto& hook : hooks)
        registry.Add(QA::QAToolsButtonAttribute("Time Scale", hook.button, {hook.scale}, hook.r, hook.g, hook.b),
                     method);
}

void DatabaseHooks(QA::QAToolsRegistry& registry)
{
    using QuillGames::Database::QAPanelEntry;
    for (const auto& entry : QuillGames::Database::DatabaseQATools::PanelEntries())
    {
        const std::string name = "DatabaseQATools." + entry.method;
        if (entry.kind == QAPanelEntry::Kind::Button)
            registry.Add(QA::QAToolsButtonAttribute(entry.category, entry.text, {}, entry.colour.r, entry.colour.g,
                                                    entry.colour.b),
                         QA::Method<void()>(name, entry.action));
        else
            registry.Add(QA::QAToolsLabel(entry.category, {}, entry.refreshSeconds, entry.colour.r, entry.colour.g,
                                          entry.colour.b),
                         QA::Method<engine::Task<std::string>()>(name, entry.label));
    }
}

void DebugSwitchHooks(QA::QAToolsRegistry& registry)
{
    constexpr const char* category = "Debug Switches";
    const auto label = QA::Method<engine::Task<std::string>(std::string)>(
        "DebugController.SwitchLabel",
        [](std::string name) { return engine::Task<std::string>::FromResult(DebugSwitchLabel(name)); });
    const auto toggle = QA::Method<void(std::string)>("DebugController.Toggle",
                                                      [](std::string name) { DebugController::Toggle(name); });
    for (const auto& entry : DebugController::Switches())
    {
        registry.Add(QA::QAToolsLabel(category, {std::string(entry.name)}, 0.25f, 0, 0.24f, 0.5f), label);
        registry.Add(QA::QAToolsButtonAttribute(category, entry.name, {std::string(entry.name)}, 1, 0.9f, 0.6f),
                     toggle);
    }
}
} // namespace

std::string DebugSwitchLabel(const std::string& name)
{
    const bool on = DebugController::Get(name);
    std::string effect;
    for (const auto& entry : DebugController::Switches())
        if (entry.name == name)
            effect = entry.effect;
    return fmt::format("{0}: {1}\n{2}", name, on ? "<color=\"green\">ON</color>" : "<color=\"red\">OFF</color>",
                       effect);
}

void RegisterGameQATools(QA::QAToolsRegistry& registry)
{
    registry.Add(QA::QAToolsCategoryLevelButtonAttribute("ClickUp"),
                 QA::StaticMethod("QAToolsClickUp.ShowClickUpPanel", &QA::QAToolsClickUp::ShowClickUpPanel));
    DebugConsoleHooks(registry);
    registry.Add(QA::QAToolsLabel("BuildInfo", {}, 1, 0, 0.24f, 0.5f),
                 QA::StaticMethod("BuildInfo.ShowBuildInfo", &QA::BuildInfo::ShowBuildInfo));
    TimeScaleHooks(registry);
    DatabaseHooks(registry);
    DebugSwitchHooks(registry);
}

} // namespace Cretavale
