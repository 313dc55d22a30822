/*
 * Translates two build settings into the options of a local consent platform whose folder is the
 * persistent data path.
 */
#include "services/consent/DesktopConsentPlatform.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "framework/build-setup/BuildSettings.h"
#include "sdk/consent/LocalConsentPlatform.h"

namespace QuillGames::CMP
{

std::shared_ptr<sdk::IConsentPlatform> CreateDesktopConsentPlatform()
{
    using BuildSetuper::Runtime::BuildSettings;
    sdk::LocalConsentPlatform::Options options;
    // Only the exact text "false" removes the form; an empty or differently spelled value leaves
    // it available.
    options.formAvailable = BuildSettings::Get(ConsentFormAvailableSetting) != "false";
    const std::string answer = BuildSettings::Get(HeadlessConsentAnswerSetting);
    // "agree" stores true and "refuse" stores false. Other text, such as "Agree", leaves the
    // option unset and logs a warning; an empty setting does so silently.
    if (answer == "agree" || answer == "refuse")
        options.headlessAnswer = answer == "agree";
    else if (!answer.empty())
        engine::Log::Warning("The build setting " + std::string(HeadlessConsentAnswerSetting) +
                                 " is neither \"agree\" nor \"refuse\"; a run without a window does not answer",
                             "consent");
    return std::make_shared<sdk::LocalConsentPlatform>(engine::Application::persistentDataPath(), options);
}

} // namespace QuillGames::CMP
