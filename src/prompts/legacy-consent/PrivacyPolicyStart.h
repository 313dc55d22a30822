#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace QuillGames
{
class IPrivacyPolicyGDPR;
}

namespace Cretavale
{

// The start's privacy row: the privacy-policy service over the game database, registered as
// IPrivacyPolicyGDPR; then, only when the consent platform has no form, the legacy answer.
engine::Task<void> StartPrivacyPolicy();

// The legacy answer: nothing when one is stored; an answer kept in "Player.data" by older versions is stored
// without asking; a run without a window takes the build setting HeadlessConsentAnswer ("agree" or "refuse")
// when it has one; otherwise the popup asks and the start waits for the press, then 33 ms more.
engine::Task<void> ShowGdprPopupAndWaitForAnswer(std::shared_ptr<QuillGames::IPrivacyPolicyGDPR> privacyPolicy);

} // namespace Cretavale
