/*
 * Builds the onboarding's events and sends them through the shared analytics helper. The step and
 * end events take their section from currentSection, so the controller sets that before sending
 * them, while the start and restart events are given theirs.
 */
#include "progression/tutorial/TutorialAnalytics.h"

#include "services/analytics/SendAnalyticsEvent.h"

namespace Cretavale::Tutorial
{

using QuillGames::AnalyticsParameter;

void TutorialAnalytics::SendTutorialStartSectionAnalytics(const std::string& sectionKey)
{
    // The section is part of the event's name here, not a parameter: "dig_1" is sent as
    // "ftue_start_dig_1".
    QuillGames::SendAnalyticsEvent("ftue_start_" + sectionKey, {});
}

void TutorialAnalytics::SendTutorialStepAnalytics(int step)
{
    QuillGames::SendAnalyticsEvent("tutorial_step", {AnalyticsParameter("tutorial_name", currentSection),
                                                     AnalyticsParameter("tutorial_step_number", step)});
}

void TutorialAnalytics::SendTutorialFinishSectionAnalytics(const std::string& sectionKey)
{
    QuillGames::SendAnalyticsEvent("ftue_end_" + sectionKey, {});
}

void TutorialAnalytics::SendTutorialEndAnalytics()
{
    QuillGames::SendAnalyticsEvent("tutorial_end", {AnalyticsParameter("tutorial_name", currentSection)});
}

void TutorialAnalytics::SendTutorialStartAnalytics(const std::string& section)
{
    QuillGames::SendAnalyticsEvent("tutorial_start", {AnalyticsParameter("tutorial_name", section)});
}

void TutorialAnalytics::SendTutorialRestartAnalytics(const std::string& section, int restartCount)
{
    // The count is sent as given; the controller raises it first, so it includes the restart being
    // reported.
    QuillGames::SendAnalyticsEvent("tutorial_restart", {AnalyticsParameter("tutorial_name", section),
                                                        AnalyticsParameter("restart_count", restartCount)});
}

void TutorialAnalytics::SendTutorialAllEndAnalytics()
{
    QuillGames::SendAnalyticsEvent("tutorial_all_end", {});
}

} // namespace Cretavale::Tutorial
