#pragma once

#include <string>
#include <string_view>

// What the DNA research reads of features built elsewhere. An object under the interface here may be registered
// (ServiceLocator::GameServices); the research looks it up at each call, so a later start row may register it.
// While one is missing the research runs without it, as said below.
namespace Cretavale::Research
{

// The player's experience level and the level table's feature unlocks. The level table's start registers the
// progression's (ProgressionLevels); tools and tests may give or register their own. With none at all there are no
// levels to wait for: the research is open from the start (activation level 1).
class IPlayerLevels
{
public:
    virtual ~IPlayerLevels() = default;
    virtual int GetCurrentLevel() const = 0;
    virtual int GetFeatureUnlockLevel(const std::string& featureId) const = 0;
};

// The quests' progress events, by the address of the event asset ("QuestsProgressEvents/..."). The quests
// register an object that raises the asset of that address. Without it a raise reaches no one (no quest counts).
class IQuestProgressEvents
{
public:
    virtual ~IQuestProgressEvents() = default;
    virtual void Raise(std::string_view eventAddress) = 0;
};

} // namespace Cretavale::Research
