/*
 * Builds a table of named switches and looks entries up by name to read, set or flip them. An
 * entry holds no value itself: its two functions reach the flag in the system that owns it, so a
 * change made there directly shows up in the next Get. The table is built on the first call of
 * Switches and kept for the rest of the program.
 */
#include "qa-tools/start/DebugController.h"

#include "ads/policy/AdsManager.h"
#include "collection/collections/CollectionService.h"
#include "digsite/collectables/DiggingCollectableConfig.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/expedition/amber/AmberService.h"
#include "engine/log/Log.h"
#include "lab/LabBoxes.h"

namespace Cretavale
{
namespace
{
// Wraps a plain bool in a getter and a setter. Both capture the flag by reference, so it must
// outlive the table, as the static flags passed below do.
DebugSwitch StaticSwitch(std::string name, std::string effect, bool& flag)
{
    return {std::move(name), std::move(effect), [&flag] { return flag; }, [&flag](bool on) { flag = on; }};
}

std::vector<DebugSwitch> MakeSwitches()
{
    std::vector<DebugSwitch> switches;
    switches.push_back(StaticSwitch("onlySuperbFossils", "after the guided start, every fossil is of the best quality",
                                    Digsite::Collectables::DiggingFossilConfig::onlySuperbFossils));
    switches.push_back(StaticSwitch("digsiteFullOfFossils", "a visit aims at 100 bones",
                                    Expedition::ExpeditionController::digsiteFullOfFossils));
    switches.push_back(StaticSwitch("forceAmberAppearanceOnDigsites", "amber is placed in every digsite",
                                    AmberSystem::AmberService::forceAmberAppearanceOnDigsites));
    switches.push_back(StaticSwitch("forceCollectionItemAppearanceOnDigsites",
                                    "every permitted digsite gets a collection item",
                                    Collection::CollectionService::forceCollectionItemAppearanceOnDigsites));
    switches.push_back(StaticSwitch("digsiteGetAllButton", "the dig screen shows the button that uncovers every find",
                                    Digsite::DigsiteController::digsiteGetAllButton));
    switches.push_back(StaticSwitch("quickLabTimer", "new fossil boxes analyse in 5 seconds",
                                    Lab::LabBoxFossil::quickLabTimer));
    // This flag belongs to the AdsManager instance and is not a static, so each call looks the
    // instance up. Until it exists the switch reads as off, and setting it only logs a warning.
    switches.push_back({"skipVideoAd", "rewarded ads count as watched at once",
                        [] { return AdsManager::HasInstance() && AdsManager::Instance()->skipVideoAd; },
                        [](bool on)
                        {
                            if (AdsManager::HasInstance())
                                AdsManager::Instance()->skipVideoAd = on;
                            else
                                engine::Log::Warning("skipVideoAd: the ads have not started yet", "qa-tools");
                        }});
    return switches;
}
} // namespace

const std::vector<DebugSwitch>& DebugController::Switches()
{
    // Later calls return this same vector, so references to its entries stay valid.
    static const std::vector<DebugSwitch> switches = MakeSwitches();
    return switches;
}

bool DebugController::Set(const std::string& name, bool on)
{
    for (const auto& entry : Switches())
        if (entry.name == name)
        {
            entry.set(on);
            engine::Log::Info("Debug switch " + name + (on ? " on" : " off"), "qa-tools");
            return true;
        }
    engine::Log::Warning("There is no debug switch " + name, "qa-tools");
    return false;
}

// An unknown name reads as off, without a log line.
bool DebugController::Get(const std::string& name)
{
    for (const auto& entry : Switches())
        if (entry.name == name)
            return entry.get();
    return false;
}

// Set does its own lookup, so an unknown name first reads as off, is then asked to turn on, and
// ends in Set's warning and false.
bool DebugController::Toggle(const std::string& name) { return Set(name, !Get(name)); }

} // namespace Cretavale
