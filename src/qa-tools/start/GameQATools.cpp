/*
 * Fills the QA registry with the game's buttons and labels. Each helper pairs an attribute, which
 * carries the category, colour and parameters, with a named method to run, and RegisterGameQATools
 * calls the helpers one after another. The lab callbacks look up their services when a button is
 * pressed, and the switch labels read the state when they are asked, so these hooks can be
 * registered before the lab or the dinosaurs exist.
 */
#include "qa-tools/start/GameQATools.h"

#include "collection-screens/CollectionItemReveal.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/CollectableDaos.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "database/qa/DatabaseQATools.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "lab/LabRunBoxes.h"
#include "lab/LabService.h"
#include "qa-tools/bug-report/QAToolsClickUp.h"
#include "qa-tools/panel/QAHelpers.h"
#include "qa-tools/start/DebugController.h"

#include <fmt/format.h>

namespace Cretavale
{
namespace QA = QuillGames::QATools;

namespace
{
// Adds one button per row. The functions take no arguments, so the parameter list is empty, and
// the operation completes the method's name, as in "DebugConsoleQATools.ExportErrorLogs".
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

// The buttons differ only in text, colour and the scale they pass as the single parameter to one
// shared method. "time 1/20" passes 0.05, so twenty real seconds make one game second; 0 stops the
// clock.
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

// Turns the entries that the database tools list into hooks, so a new entry there gets its hook
// without a change here. Button entries carry a plain action; the rest become labels, whose
// function gives the text as a task and which refresh at the entry's own interval.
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

// Registers two hooks per switch, label first and button second, with the switch's name as
// parameter. The two methods are shared by every switch and find the right one by that name, so a
// switch added to DebugController gets its pair here with no further code.
void DebugSwitchHooks(QA::QAToolsRegistry& registry)
{
    constexpr const char* category = "Debug Switches";
    // The label's method type returns a task, since some texts take time to arrive. This text is
    // ready at once, so it comes wrapped in a finished task.
    const auto label = QA::Method<engine::Task<std::string>(std::string)>(
        "DebugController.SwitchLabel",
        [](std::string name) { return engine::Task<std::string>::FromResult(DebugSwitchLabel(name)); });
    const auto toggle = QA::Method<void(std::string)>("DebugController.Toggle",
                                                      [](std::string name) { DebugController::Toggle(name); });
    for (const auto& entry : DebugController::Switches())
    {
        // The short refresh time of 0.25 seconds lets the label show a flip soon after the button
        // is pressed.
        registry.Add(QA::QAToolsLabel(category, {std::string(entry.name)}, 0.25f, 0, 0.24f, 0.5f), label);
        registry.Add(QA::QAToolsButtonAttribute(category, entry.name, {std::string(entry.name)}, 1, 0.9f, 0.6f),
                     toggle);
    }
}
// Boxes as a dig of the first digsite leaves them: the lab's screens can be tried before digging.
void LabHooks(QA::QAToolsRegistry& registry)
{
    using ServiceLocator::GameServices;
    constexpr const char* category = "Lab";
    struct Hook
    {
        const char* button;
        const char* operation;
        Inventory::CollectableKind kind;
    };
    const Hook hooks[] = {
        {"Add fossil box", "AddFossilBox", Inventory::CollectableKind::Fossil},
        {"Add amber box", "AddAmberBox", Inventory::CollectableKind::Amber},
        {"Add collection item box", "AddCollectionItemBox", Inventory::CollectableKind::CollectionItem},
    };
    for (const auto& hook : hooks)
    {
        // The callback runs after this loop and its local table are gone, so it captures a copy of
        // the kind and not the row.
        const auto kind = hook.kind;
        registry.Add(QA::QAToolsButtonAttribute(category, hook.button, {}, 0.8f, 0.9f, 1),
                     QA::Method<void()>(std::string("LabQATools.") + hook.operation,
                                        [kind]
                                        {
                                            // Looked up at each press, since the services may not
                                            // have been there at registration. The shared pointers
                                            // also keep the lab and the inventory alive while the
                                            // boxes are filled through a plain reference and
                                            // pointer.
                                            auto lab = GameServices::GetService<Lab::LabService>();
                                            auto inventory = GameServices::GetService<Inventory::InventoryService>();
                                            auto manager = GameServices::GetService<Catalogue::DinossaurFossilManager>();
                                            std::vector<std::shared_ptr<Catalogue::DinossaurConfig>> dinos;
                                            // Without the manager the list stays empty, so the
                                            // check below covers that case as well as a digsite
                                            // without dinosaurs.
                                            if (manager)
                                                dinos = manager->GetDinosInDigsite(0);
                                            if (!lab || !inventory || dinos.empty())
                                            {
                                                engine::Log::Warning("[QA] No lab or dinosaurs yet", "QATools");
                                                return;
                                            }
                                            // The reference stays good for the rest of the
                                            // callback, as dinos holds the config's shared
                                            // pointer.
                                            const auto& dino = *dinos.front();
                                            // One run takes all the finds of a press: for the
                                            // fossil button, one find per bone of the digsite's
                                            // first dinosaur.
                                            Lab::LabRunBoxes run(*lab, 0);
                                            if (kind == Inventory::CollectableKind::Fossil)
                                                for (const auto& bone : dino.fossilConfigs)
                                                {
                                                    // A new row for each bone, because the row is moved
                                                    // into the find below.
                                                    Inventory::CollectedFossilsDao row;
                                                    row.Dinosaur = dino.dinossaurName;
                                                    row.DinosaurId = dino.id;
                                                    row.NameLocaleKey = dino.nameString;
                                                    row.Fossil = bone.Name();
                                                    row.Rarity = Inventory::FossilRarity::AVERAGE;
                                                    run.AddFind(Inventory::FossilData::Create(std::move(row), -1, inventory.get()));
                                                }
                                            else if (kind == Inventory::CollectableKind::Amber)
                                            {
                                                // Amber names just the dinosaur and adds a single
                                                // find, whatever the number of bones.
                                                Inventory::CollectedAmbersDao row;
                                                row.DinosaurId = dino.id;
                                                run.AddFind(Inventory::AmberData::Create(std::move(row), -1, inventory.get()));
                                            }
                                            else
                                            {
                                                Inventory::CollectedCollectionItemsDao row;
                                                row.CollectionId = "TraceFossils";
                                                row.ItemId = "Footprint";
                                                run.AddFind(
                                                    Inventory::CollectionItemData::Create(std::move(row), -1, inventory.get()));
                                            }
                                        }));
    }
}

// The collection item's popup, which the lab's reveal does not use: a first find and a repeat of TraceFossils'
// Footprint (the repeat pays its research on closing, as it would in play).
void CollectionHooks(QA::QAToolsRegistry& registry)
{
    constexpr const char* category = "Collections";
    // The first pass, with false, registers "Show found item" as CollectionQATools.ShowFoundItem;
    // the second, with true, registers "Show repeated item". The flag is captured by value,
    // because the loop variable is gone by the time a button is pressed.
    for (bool repeat : {false, true})
        registry.Add(QA::QAToolsButtonAttribute(category, repeat ? "Show repeated item" : "Show found item", {}, 0.8f,
                                                0.9f, 1),
                     QA::Method<void()>(std::string("CollectionQATools.") +
                                            (repeat ? "ShowRepeatedItem" : "ShowFoundItem"),
                                        [repeat]
                                        {
                                            CollectionScreens::ShowCollectionItemRevealModal("TraceFossils",
                                                                                             "Footprint", repeat,
                                                                                             nullptr);
                                        }));
}
} // namespace

// Builds two lines, the state and then the effect. With quickLabTimer on, the first reads
// "quickLabTimer: " and a green ON, the second "new fossil boxes analyse in 5 seconds". An unknown
// name gives a red OFF and an empty second line, because Get returns false and the loop finds no
// effect.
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

// The order of these calls is the order of registration, so moving one moves its category in the
// panel.
void RegisterGameQATools(QA::QAToolsRegistry& registry)
{
    registry.Add(QA::QAToolsCategoryLevelButtonAttribute("ClickUp"),
                 QA::StaticMethod("QAToolsClickUp.ShowClickUpPanel", &QA::QAToolsClickUp::ShowClickUpPanel));
    DebugConsoleHooks(registry);
    // The build information takes no parameters and refreshes with a wait of one second.
    registry.Add(QA::QAToolsLabel("BuildInfo", {}, 1, 0, 0.24f, 0.5f),
                 QA::StaticMethod("BuildInfo.ShowBuildInfo", &QA::BuildInfo::ShowBuildInfo));
    TimeScaleHooks(registry);
    DatabaseHooks(registry);
    DebugSwitchHooks(registry);
    LabHooks(registry);
    CollectionHooks(registry);
}

} // namespace Cretavale
