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

    std::string currentSection;
};

} // namespace Cretavale::Tutorial
