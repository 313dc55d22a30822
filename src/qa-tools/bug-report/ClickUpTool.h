#pragma once

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "qa-tools/bug-report/ClickUpAPI.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace engine::ui
{
class Button;
class InputField;
class Text;
class Toggle;
} // namespace engine::ui

namespace QuillGames::QATools
{

class OptionPicker;

// The bug report: files a task on a board of the issue tracker with a description, tags, status and priority,
// optionally a screenshot of the game and a description of the device and build. Without the tracker's token
// it says so and does nothing else.
//
// Object names: "ClickUpToolCanvas/Panel/..." with "CloseButton", "StatusLabel", "LoadingTab/loadingLabel" and
// "ControlTab/..." holding "RefreshButton", "ParentList", "TaskName", "TaskDescription", "TagsGroup/<tag>",
// "StatusSelector", "PrioritySelector", "SendScreenshotToggle", "IncludeSystemDescriptionToggle",
// "CreateTaskButton".
class ClickUpTool : public engine::Behaviour
{
public:
    static constexpr const char* ObjectName = "ClickUpToolCanvas";
    static constexpr int SortingOrder = 32100;
    // Build settings: the workspace whose boards are offered, and the board chosen first ("space/list" or
    // "space/folder/list").
    static constexpr const char* WorkspaceSetting = "IssueTrackerWorkspace";
    static constexpr const char* DefaultWorkspace = "Quill Games";
    static constexpr const char* DefaultBoardSetting = "IssueTrackerDefaultBoard";
    static constexpr const char* DefaultBoardPath = "Cretavale/Backlog";
    static constexpr const char* EngineName = "Cretavale";
    // The tag toggles, in order; "bug" marks a defect report.
    static const std::vector<std::string>& TagNames();

    static constexpr const char* NoTokenMessage =
        "No issue-tracker token: set the build setting IssueTrackerToken (the environment variable "
        "CRETAVALE_ISSUE_TRACKER_TOKEN, or build-settings.json in the data folder)";
    static constexpr const char* RefreshFailedMessage = "An error occurred while refreshing data. Check the log!";
    static constexpr const char* CreateFailedMessage = "An error happened while creating task. Check the log!";

    // Builds the canvas in the scene over the API; it refreshes when it starts.
    static ClickUpTool* Create(engine::Scene& scene, std::unique_ptr<ClickUpAPI> api);

    // The first of the usual backlog names found in the board's order, else 0.
    static int PreselectStatus(const std::vector<std::string>& statuses);
    // The first "normal" (any of three spellings), else 0.
    static int PreselectPriority(const std::vector<std::string>& priorities);
    // The fixed first tag, then the lower-cased labels of the tags switched on, in order.
    static std::vector<std::string> Tags(const std::vector<std::pair<std::string, bool>>& toggles);
    // The task's markdown: the typed text, or the defect template for a bug (or the "### Description:" form
    // with the system description), followed by the system description when asked.
    static std::string BuildDescription(const std::string& typed, bool isDefect, bool includeSystem,
                                        const std::string& systemDescription);
    static std::string AspectRatioName(int width, int height);
    // One line per fact of the application, the engine and the device.
    static std::string SystemDescription();

    engine::Task<void> Refresh();
    engine::Task<void> CreateTask();
    // Hides the QA objects (DebugComponent), captures the screen at the end of the frame, shows them again after
    // the next and answers the picture as PNG; fails when there is no screen to read.
    engine::Task<std::string> TakeScreenshot();
    void OnBoardChosen();

    ClickUpAPI& Api() { return *api_; }
    const ClickUp::Spaces* Data() const { return data_.get(); }
    bool InputsShown() const;

    engine::GameObject* controlTab = nullptr;
    engine::GameObject* loadingTab = nullptr;
    engine::ui::Text* loadingLabel = nullptr;
    engine::ui::Button* refreshButton = nullptr;
    OptionPicker* parentList = nullptr;
    engine::ui::InputField* taskName = nullptr;
    engine::ui::InputField* taskDescription = nullptr;
    engine::GameObject* tagsGroup = nullptr;
    OptionPicker* statusSelector = nullptr;
    OptionPicker* prioritySelector = nullptr;
    engine::ui::Toggle* sendScreenshotToggle = nullptr;
    engine::ui::Toggle* includeSystemDescriptionToggle = nullptr;
    engine::ui::Button* createTaskButton = nullptr;
    engine::ui::Text* statusLabel = nullptr;
    engine::ui::Button* closeButton = nullptr;

protected:
    void Start() override;

private:
    engine::Task<void> Load();
    void ShowInputs(bool shown, const std::string& status);
    void SetStatus(const std::string& status, engine::Color colour);
    void ShowLoading(const std::string& text);
    void HideLoading();

    std::unique_ptr<ClickUpAPI> api_;
    std::unique_ptr<ClickUp::Spaces> data_;
};

} // namespace QuillGames::QATools
