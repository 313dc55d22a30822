#pragma once

#include "framework/logging/ILogger.h"

#include <memory>
#include <string_view>

namespace QuillGames::MaxMediator
{

// The ad package's state shared by all its parts, one per run: whether the network has initialised, and the
// package's logger (lines under the tag "Ads"; the engine's log, channel "Ads", while there is none).
class AdsPackage
{
public:
    static bool IsInitialized();
    static void SetInitialized(bool initialized);
    static void SetLogger(std::shared_ptr<ILogger> logger);

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

} // namespace QuillGames::MaxMediator
