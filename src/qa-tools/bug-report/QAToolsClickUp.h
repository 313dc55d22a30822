#pragma once

namespace QuillGames::QATools
{

// The "ClickUp" entry of the QA panel.
class QAToolsClickUp
{
public:
    // Opens the bug report over every scene (one at a time), on the build settings' tracker with the run's HTTP
    // client.
    static void ShowClickUpPanel();
};

} // namespace QuillGames::QATools
