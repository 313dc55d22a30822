#pragma once

#include "sdk/consent/IConsentPlatform.h"

#include <memory>

namespace QuillGames::CMP
{

// Build settings of the desktop's consent platform.
inline constexpr const char* ConsentFormAvailableSetting = "ConsentFormAvailable";   // "false": no form
inline constexpr const char* HeadlessConsentAnswerSetting = "HeadlessConsentAnswer"; // "agree" or "refuse"

// The desktop's consent platform in the data folder, set up from the build settings: the form exists unless
// ConsentFormAvailable is "false", and a run without a window answers HeadlessConsentAnswer ("agree" or
// "refuse"; anything else leaves the question for a start with a window).
std::shared_ptr<sdk::IConsentPlatform> CreateDesktopConsentPlatform();

} // namespace QuillGames::CMP
