#pragma once

#include "engine/async/Task.h"

#include <string>

namespace QuillGames::QATools
{

// The "BuildInfo" label: the build manifest's fields when the build carries one (resource "BuildManifest"),
// else the development form with the application's version.
class BuildInfo
{
public:
    static constexpr const char* ManifestResource = "BuildManifest";
    static engine::Task<std::string> ShowBuildInfo();
};

// The "Time Scale" buttons.
class TimeScale
{
public:
    // Sets the engine's time scale (0 stops game time; the panel keeps running on real time).
    static void UnlockAll(float scale);
};

// The "Debug Console" buttons: the log console's warnings, errors or whole log by mail or on the clipboard.
class DebugConsoleQATools
{
public:
    // The build setting naming who gets exported logs; without it the mail opens with no recipient.
    static constexpr const char* RecipientSetting = "QALogExportAddress";

    static void ExportWarningLogs();
    static void ExportErrorLogs();
    static void ExportFullLogs();
    static void CopyWarningLogs();
    static void CopyErrorLogs();
    static void CopyFullLogs();
    static void CopySelectedLog();

    static std::string WarningLogs();
    static std::string ErrorLogs();
    static std::string FullLogs();
    // "mailto:" + recipient + "?subject=" + "Log <application id>, <local date and time>" + "&body=" + the text,
    // subject and body escaped; nothing when the recipient setting is not a mail address.
    static std::string ExportMailLink(const std::string& text);
};

// Percent-escaping for addresses: letters, digits and -._~ stay, every other byte is %XX (a space is "%20").
std::string PercentEscape(const std::string& text);

} // namespace QuillGames::QATools
