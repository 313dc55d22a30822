#pragma once

#include <string>

namespace Cretavale::Tutorial
{

// The guided onboarding's analytics events.
class TutorialAnalytics
{
public:
    // "ftue_start_" + the section's key ("dig_1", ...), no parameters.
    void SendTutorialStartSectionAnalytics(const std::string& sectionKey);
    // "tutorial_step" with "tutorial_name" (the current section) and "tutorial_step_number".
    void SendTutorialStepAnalytics(int step);
    // "ftue_end_" + the section's key, no parameters.
    void SendTutorialFinishSectionAnalytics(const std::string& sectionKey);
    // "tutorial_end" with "tutorial_name" = the current section.
    void SendTutorialEndAnalytics();
    // "tutorial_start" with "tutorial_name".
    void SendTutorialStartAnalytics(const std::string& section);
    // "tutorial_restart" with "tutorial_name" and "restart_count".
    void SendTutorialRestartAnalytics(const std::string& section, int restartCount);
    // "tutorial_all_end", no parameters.
    void SendTutorialAllEndAnalytics();

    // Set at start for a returning player: the first section started in this run reports a restart.
    bool shouldSendTutorialRestartAnalytics = false;

    std::string currentSection;
};

} // namespace Cretavale::Tutorial
