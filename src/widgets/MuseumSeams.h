#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace Cretavale::Widgets
{

// What the shell's widgets need of the museum. The museum registers these; without them every widget that
// reads them has a fallback of its own (named where it is used).

// The museum's income per minute and its changes (the museum's income manager).
class IMuseumIncome
{
public:
    virtual ~IMuseumIncome() = default;
    virtual int32_t CurrentIncome() const = 0;
    virtual engine::Event<int32_t>& OnIncomeChanged() = 0;
};

// Closes the museum's special modes and panels so that its default view shows.
class IMuseumScreenState
{
public:
    virtual ~IMuseumScreenState() = default;
    virtual void SetMuseumToDefaultScreenState() = 0;
};

class ResourceFeedbackSink;
struct ResourceFeedbackConfig;

// Flies reward icons ("hud_sc", "hud_hc", "hud_mc", ...) from a screen position to their counter: the sink named
// by `sinkId`, or with none the counter of the feedback's kind enabled last. A feedback or sink it does not know
// is logged and shows nothing.
class IResourceFeedbackService
{
public:
    virtual ~IResourceFeedbackService() = default;
    virtual void ShowFeedback(engine::Vector3 from, const std::string& feedbackId, const std::string& sinkId) = 0;
    virtual void ShowFeedback(engine::Vector3 from, const std::string& feedbackId, ResourceFeedbackSink* sink)
    {
        (void)from, (void)feedbackId, (void)sink;
    }
    virtual void ShowFeedback(engine::Vector3 from, const ResourceFeedbackConfig& config, const std::string& sinkId)
    {
        (void)from, (void)config, (void)sinkId;
    }
    virtual void ShowFeedback(engine::Vector3 from, const ResourceFeedbackConfig& config, ResourceFeedbackSink* sink)
    {
        (void)from, (void)config, (void)sink;
    }
    // Counters that receive icons register while they are enabled (ResourceFeedbackSink does it itself).
    virtual void RegisterFeedbackSink(ResourceFeedbackSink& sink) { (void)sink; }
    virtual void DeregisterFeedbackSink(ResourceFeedbackSink& sink) { (void)sink; }
};

// The famous visitor's cooldown: a failed currency purchase ends it, so the player has a way to earn gems.
class IFamousVisitorCooldown
{
public:
    virtual ~IFamousVisitorCooldown() = default;
    virtual void ResetCooldown() = 0;
};

} // namespace Cretavale::Widgets
