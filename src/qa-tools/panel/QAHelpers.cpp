/*
 * Builds the texts behind the panel's build info, time scale and log buttons. Log text is taken
 * from the shared LogConsole, filtered by level, and goes either to the clipboard or into a mailto
 * link that the platform shell opens. The link depends on a build setting for its recipient, and
 * its subject and body pass through PercentEscape so that log text cannot break the link's
 * structure.
 */
#include "qa-tools/panel/QAHelpers.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/PlatformShell.h"
#include "framework/build-setup/BuildSettings.h"
#include "qa-tools/panel/LogConsole.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace QuillGames::QATools
{
namespace
{
constexpr const char* Channel = "qa-tools";

std::string Labelled(const std::string& label, const std::string& value)
{
    return fmt::format("{0}:\n<color=\"yellow\">{1}</color>\n", label, value);
}

void AddProperty(std::string& text, const nlohmann::json& manifest, const char* label, const char* key)
{
    // A field that is absent or null adds no line at all, so a manifest with few fields gives a
    // shorter label instead of empty headings.
    auto it = manifest.find(key);
    if (it == manifest.end() || it->is_null())
        return;
    // Strings are read out directly because dump() would keep their JSON quotes. Other values use
    // their JSON form, so the number 42 is shown as 42.
    text += Labelled(label, it->is_string() ? it->get<std::string>() : it->dump());
}

bool IsWarning(const LogConsoleEntry& entry) { return entry.level == engine::LogLevel::Warning; }
bool IsError(const LogConsoleEntry& entry)
{
    // Exceptions count as errors here, so the error export and copy include both levels.
    return entry.level == engine::LogLevel::Error || entry.level == engine::LogLevel::Exception;
}

std::string LocalNowText()
{
    const auto now = engine::SystemClock::LocalNow();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    // gmtime_r applies no zone offset, so the hours appear just as LocalNow carries them. A
    // conversion with localtime_r would apply the zone on top of a time that is already local.
    gmtime_r(&seconds, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

void Export(const std::string& text)
{
    // A refused recipient gives no link, and then no mail window is opened; the reason is already
    // in the log.
    const std::string link = DebugConsoleQATools::ExportMailLink(text);
    if (!link.empty())
        engine::PlatformShell::Current().OpenMail(link);
}
} // namespace

engine::Task<std::string> BuildInfo::ShowBuildInfo()
{
    auto manifests = engine::Resources::ReadAll(ManifestResource, "", true);
    std::string text = "\n";
    // The emptiness test must come first, because front() on an empty list is undefined. A
    // manifest that is not a JSON object is treated like a missing one and gives the development
    // text.
    if (manifests.empty() || !manifests.front().is_object())
    {
        text += "Desktop development build\n\n";
        text += "App Version:\n<color=\"yellow\">" + engine::Application::version() + "</color>\n";
        // The text is complete at this point, so the task is handed back already finished; the
        // manifest path below does the same.
        return engine::Task<std::string>::FromResult(std::move(text));
    }
    const auto& manifest = manifests.front();
    AddProperty(text, manifest, "Start Time", "buildStartTime");
    text += "App Version:\n<color=\"blue\">" + engine::Application::version() + "</color>\n";
    AddProperty(text, manifest, "Build Target", "cloudBuildTargetName");
    AddProperty(text, manifest, "Build Number", "buildNumber");
    text += "\n";
    AddProperty(text, manifest, "Project Id", "projectId");
    AddProperty(text, manifest, "Bundle Id", "bundleId");
    AddProperty(text, manifest, "Engine Version", "engineVersion");
    text += Labelled("App Version", engine::Application::version());
    AddProperty(text, manifest, "XCode Version", "xcodeVersion");
    text += "\n";
    AddProperty(text, manifest, "Branch", "scmBranch");
    AddProperty(text, manifest, "Commit", "scmCommitId");
    text += "\n";
    return engine::Task<std::string>::FromResult(std::move(text));
}

void TimeScale::UnlockAll(float scale) { engine::Time::SetTimeScale(scale); }

std::string DebugConsoleQATools::WarningLogs() { return LogConsole::Instance().GetFilteredLogs(&IsWarning); }
std::string DebugConsoleQATools::ErrorLogs() { return LogConsole::Instance().GetFilteredLogs(&IsError); }
std::string DebugConsoleQATools::FullLogs() { return LogConsole::Instance().GetAllLogs(); }

void DebugConsoleQATools::ExportWarningLogs() { Export(WarningLogs()); }
void DebugConsoleQATools::ExportErrorLogs() { Export(ErrorLogs()); }
void DebugConsoleQATools::ExportFullLogs() { Export(FullLogs()); }
void DebugConsoleQATools::CopyWarningLogs() { engine::PlatformShell::Current().SetClipboard(WarningLogs()); }
void DebugConsoleQATools::CopyErrorLogs() { engine::PlatformShell::Current().SetClipboard(ErrorLogs()); }
void DebugConsoleQATools::CopyFullLogs() { engine::PlatformShell::Current().SetClipboard(FullLogs()); }
void DebugConsoleQATools::CopySelectedLog()
{
    engine::PlatformShell::Current().SetClipboard(LogConsole::Instance().GetSelectedLogEntry());
}

std::string DebugConsoleQATools::ExportMailLink(const std::string& text)
{
    static const std::regex address(R"([A-Za-z0-9._+-]+@[A-Za-z0-9.-]+)");
    const std::string recipient = BuildSetuper::Runtime::BuildSettings::Get(RecipientSetting);
    if (!recipient.empty() && !std::regex_match(recipient, address))
    {
        engine::Log::Error(std::string("The build setting ") + RecipientSetting + " is not a mail address", Channel);
        return "";
    }
    const std::string subject = fmt::format("Log {0}, {1}", engine::Application::identifier(), LocalNowText());
    return "mailto:" + recipient + "?subject=" + PercentEscape(subject) + "&body=" + PercentEscape(text);
}

std::string PercentEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Reading bytes as unsigned keeps values above 127 positive: byte 0xC3 becomes %C3, where a
    // negative char would print as FFFFFFC3 and be cut off by the buffer. Multi-byte UTF-8
    // characters are escaped byte by byte.
    for (unsigned char c : text)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
            out += static_cast<char>(c);
        else
        {
            // Room for the percent sign, two hex digits and the terminator, so a line break
            // becomes "%0A".
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

} // namespace QuillGames::QATools
