/*
 * Builds the bug report panel in code and drives it from loading the tracker's boards to creating
 * a task. Create assembles the widgets and keeps pointers to them, Start attaches the listeners,
 * and Refresh fills data_ through Load. The chosen path is the key into data_, from which
 * OnBoardChosen fills the status and priority pickers and CreateTask takes the list id. Refresh
 * empties data_ before it loads, so both of these readers allow for null.
 */
#include "qa-tools/bug-report/ClickUpTool.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScreenCapture.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/build-setup/BuildSettings.h"
#include "qa-tools/bug-report/OptionPicker.h"
#include "qa-tools/bug-report/PngEncoder.h"
#include "qa-tools/panel/QAWidgets.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace QuillGames::QATools
{
namespace
{
using engine::Color;
using engine::Vector2;
using engine::ui::UiBuilder;

constexpr const char* Channel = "qa-tools";
const Color Green{0.3f, 0.85f, 0.35f, 1};
const Color Red{0.95f, 0.3f, 0.3f, 1};
const Color Paper{0.95f, 0.95f, 0.95f, 1};
const Color Ink{0.1f, 0.1f, 0.1f, 1};

// An empty setting counts as unset and gives way to the fallback.
std::string Setting(const char* name, const char* fallback)
{
    std::string value = BuildSetuper::Runtime::BuildSettings::Get(name);
    return value.empty() ? fallback : value;
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because a plain char may be negative for bytes above 127, and
    // tolower is undefined for such values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

engine::ui::Text* Label(engine::GameObject& parent, std::string name, std::string text, Vector2 size,
                        Vector2 position, Color colour = Paper, int fontSize = 34)
{
    auto* label = UiBuilder::CreateText(parent, std::move(name), std::move(text), fontSize, size, position);
    label->SetColor(colour);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetSupportRichText(true);
    return label;
}

engine::ui::InputField* Field(engine::GameObject& parent, std::string name, std::string placeholder, Vector2 size,
                              Vector2 position, bool multiLine)
{
    auto* back = UiBuilder::CreateImage(parent, std::move(name), size, {0.92f, 0.92f, 0.88f, 1}, nullptr, position);
    auto* field = back->gameObject().AddComponent<engine::ui::InputField>();
    field->SetTargetGraphic(back);
    field->multiLine = multiLine;
    field->placeholder = std::move(placeholder);
    field->textComponent = Label(back->gameObject(), "Text", "", {size.x - 30, size.y - 20}, {}, Ink, 32);
    if (multiLine)
        field->textComponent->SetAlignment(engine::ui::TextAnchor::UpperLeft);
    return field;
}

// The outer object carries the Toggle, with the box and the caption below it. CreateTask finds the
// caption by the child name Label, so that name has to stay in step with it.
engine::ui::Toggle* MakeToggle(engine::GameObject& parent, std::string name, std::string text, Vector2 size,
                               Vector2 position, bool on)
{
    auto* rect = UiBuilder::CreateRect(parent, std::move(name), size, position);
    auto& object = rect->gameObject();
    auto* box = UiBuilder::CreateImage(object, "Box", {60, 60}, {0.9f, 0.9f, 0.9f, 1}, nullptr, {-size.x / 2 + 40, 0});
    auto* check = UiBuilder::CreateImage(box->gameObject(), "Checkmark", {40, 40}, {0.2f, 0.6f, 0.3f, 1});
    check->SetRaycastTarget(false);
    Label(object, "Label", std::move(text), {size.x - 90, size.y}, {45, 0}, Paper, 30)
        ->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    auto* toggle = object.AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(box);
    toggle->SetGraphic(check);
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}
} // namespace

// The names serve as captions and as tags: Tags lowers them and CreateTask looks for "bug", so
// renaming Bug would switch off the defect template.
const std::vector<std::string>& ClickUpTool::TagNames()
{
    static const std::vector<std::string> names{"Bug", "Crash", "Visual", "Text", "Sound", "Balance"};
    return names;
}

// The board's order decides, not the order of the usual names: for In Progress, to do, Backlog the
// result is 1. Texts are compared exactly, so a spelling outside the list does not count. No
// match, or an empty list, gives 0.
int ClickUpTool::PreselectStatus(const std::vector<std::string>& statuses)
{
    static const std::vector<std::string> usual{"backlog", "Backlog", "BACKLOG", "to do", "To Do",
                                                "TO DO",   "todo",    "Todo",    "TODO",  "ToDo"};
    for (size_t i = 0; i < statuses.size(); ++i)
        if (std::find(usual.begin(), usual.end(), statuses[i]) != usual.end())
            return static_cast<int>(i);
    return 0;
}

// For urgent, high, normal, low the result is 2, which CreateTask sends as 3. Without a match it
// is 0, the first entry.
int ClickUpTool::PreselectPriority(const std::vector<std::string>& priorities)
{
    for (size_t i = 0; i < priorities.size(); ++i)
        if (priorities[i] == "normal" || priorities[i] == "Normal" || priorities[i] == "NORMAL")
            return static_cast<int>(i);
    return 0;
}

std::vector<std::string> ClickUpTool::Tags(const std::vector<std::pair<std::string, bool>>& toggles)
{
    // The generated tag comes first and is there even with all toggles off. With Bug and Text on,
    // it is followed by bug and text.
    std::vector<std::string> tags{Lower(EngineName) + "-generated"};
    for (const auto& [label, on] : toggles)
        if (on)
            tags.push_back(Lower(label));
    return tags;
}

// The defect template wins over the plain heading, whether or not the system part is wanted. The
// plain heading appears only together with the system part, and with both flags off the typed text
// comes back unchanged. The system part is appended last in either layout.
std::string ClickUpTool::BuildDescription(const std::string& typed, bool isDefect, bool includeSystem,
                                          const std::string& systemDescription)
{
    std::string text = typed;
    if (isDefect)
        text = std::string("### STR:\n") + "1. PassoA\n" + "2. PassoB\n\n" + "### O Que Ocorreu:\n" + typed + "\n\n" +
               "### O Que Deveria ter Ocorrido:\n\n" + "#### Taxa de Reprodução: X/3";
    else if (includeSystem)
        text = "### Description:\n" + typed;
    if (includeSystem)
        text += "\n\n\n---\n### Game / System Attributes:\n" + systemDescription;
    return text;
}

// Divides the longer side by the shorter, so portrait and landscape give the same name. The bounds
// run from wide to square and the first one reached wins: 1080 by 1920 gives 1.777 and 16:9, and
// 1080 by 2340 gives 2.167, below 2.33, so 16:9 as well. Bounds such as 1.33 lie just under the
// exact ratio, which lets a true 4:3 pass.
std::string ClickUpTool::AspectRatioName(int width, int height)
{
    const int longer = std::max(width, height);
    // Prevents a division by zero: a size of 0 by 0 gives the ratio 0 and falls through to the
    // last name.
    const int shorter = std::max(1, std::min(width, height));
    const double r = static_cast<double>(longer) / shorter;
    if (r >= 2.4)
        return "> 21:9";
    if (r >= 2.33)
        return "21:9";
    if (r >= 1.77)
        return "16:9";
    if (r >= 1.6)
        return "16:10";
    if (r >= 1.5)
        return "3:2";
    if (r >= 1.33)
        return "4:3";
    if (r >= 1.25)
        return "5:4";
    return "< 5:4";
}

std::string ClickUpTool::SystemDescription()
{
    const auto graphics = engine::DeviceInfo::GraphicsDevice();
    // Without a current engine or an active scene the text is still built, with none as the scene
    // name.
    auto* engine = engine::Engine::TryCurrent();
    auto* scene = engine ? engine->Scenes().GetActiveScene() : nullptr;
    const int width = engine::ui::Screen::width();
    const int height = engine::ui::Screen::height();
    std::string text;
    text += fmt::format(" * [App] Name: {0}\n", "Cretavale");
    text += fmt::format(" * [App] Version: {0}\n", engine::Application::version());
    text += fmt::format(" * [App] Platform: {0}\n", engine::Application::platform());
    text += fmt::format(" * [App] InstallMode: {0}\n", "DeveloperBuild");
    text += fmt::format(" * [{0}] Version: {1}\n", EngineName, engine::Application::version());
    text += fmt::format(" * [{0}] Scene: {1}\n", EngineName, scene ? scene->name() : std::string("none"));
    text += fmt::format(" * [Device] Model: {0}\n", engine::DeviceInfo::DeviceModel());
    text += fmt::format(" * [Device] OS: {0}\n", engine::DeviceInfo::OperatingSystem());
    text += fmt::format(" * [Device] Screen Size: {0}x{1} (Aspect Ratio={2})\n", width, height,
                        AspectRatioName(width, height));
    text += fmt::format(" * [Device] Processor: {0} ({1} cores)\n", engine::DeviceInfo::ProcessorType(),
                        engine::DeviceInfo::ProcessorCount());
    text += fmt::format(" * [Device] System Memory: {0} MB\n", engine::DeviceInfo::SystemMemorySizeMB());
    text += fmt::format(" * [Device] Renderer Model: {0}\n", graphics.deviceName);
    text += fmt::format(" * [Device] Renderer API: {0}\n", graphics.api);
    text += fmt::format(" * [Device] Renderer Memory: {0} MB\n", graphics.memoryMB);
    text += fmt::format(" * [Device] Renderer Shader Level: {0}\n", graphics.shaderLevel);
    return text;
}

// The tool lives on the canvas object, which the close button destroys. The widget pointers have
// to be set here because Start and the later methods mostly use them unchecked. What ShowInputs
// should hide goes under ControlTab; the title, the close button and the status label sit on the
// panel itself.
ClickUpTool* ClickUpTool::Create(engine::Scene& scene, std::unique_ptr<ClickUpAPI> api)
{
    auto* canvas = UiBuilder::CreateCanvasIn(scene, ObjectName, SortingOrder);
    auto& root = canvas->gameObject();
    // Marks the whole report for TakeScreenshot, which hides marked objects so that the panel does
    // not cover the game in the picture.
    root.AddComponent<DebugComponent>();
    auto* panel = UiBuilder::CreatePanel(root, "Panel", {0.1f, 0.11f, 0.14f, 1});
    auto& panelObject = panel->gameObject();
    auto* tool = root.AddComponent<ClickUpTool>();
    tool->api_ = std::move(api);

    Label(panelObject, "Title", "Bug report", {600, 110}, {0, 880}, Paper, 52);
    tool->closeButton = UiBuilder::CreateButton(panelObject, "CloseButton", "Close", nullptr, {200, 100}, {410, 880});

    auto* control = UiBuilder::CreateRect(panelObject, "ControlTab", {1080, 1600}, {0, -40});
    auto& controlObject = control->gameObject();
    tool->controlTab = &controlObject;
    tool->refreshButton =
        UiBuilder::CreateButton(controlObject, "RefreshButton", "Refresh", nullptr, {240, 90}, {-380, 760});
    Label(controlObject, "BoardTitle", "Board", {1000, 60}, {0, 680});
    tool->parentList = OptionPicker::Create(controlObject, "ParentList", 1000, 610);
    tool->taskName = Field(controlObject, "TaskName", "Task name", {1000, 90}, {0, 490}, false);
    tool->taskDescription = Field(controlObject, "TaskDescription", "What happened", {1000, 420}, {0, 220}, true);
    auto* tags = UiBuilder::CreateRect(controlObject, "TagsGroup", {1000, 180}, {0, -80});
    tool->tagsGroup = &tags->gameObject();
    const auto& names = TagNames();
    // Three columns, with rows 90 apart: index 4 falls in column 1 and row 1, so x is 0 and y is
    // -45.
    for (size_t i = 0; i < names.size(); ++i)
        MakeToggle(tags->gameObject(), names[i], names[i], {320, 80},
                   {-333 + static_cast<float>(i % 3) * 333, 45 - static_cast<float>(i / 3) * 90}, false);
    Label(controlObject, "StatusTitle", "Status", {1000, 50}, {0, -210});
    tool->statusSelector = OptionPicker::Create(controlObject, "StatusSelector", 1000, -270);
    Label(controlObject, "PriorityTitle", "Priority", {1000, 50}, {0, -340});
    tool->prioritySelector = OptionPicker::Create(controlObject, "PrioritySelector", 1000, -400);
    tool->sendScreenshotToggle =
        MakeToggle(controlObject, "SendScreenshotToggle", "Attach a screenshot", {1000, 80}, {0, -500}, true);
    tool->includeSystemDescriptionToggle = MakeToggle(controlObject, "IncludeSystemDescriptionToggle",
                                                      "Describe the device and build", {1000, 80}, {0, -590}, true);
    tool->createTaskButton =
        UiBuilder::CreateButton(controlObject, "CreateTaskButton", "Create task", nullptr, {500, 110}, {0, -700});

    // Placed outside ControlTab, so a message such as the one for a missing token shows while the
    // inputs are hidden.
    tool->statusLabel = Label(panelObject, "StatusLabel", "", {1000, 180}, {0, -850}, Paper, 30);

    auto* loading = UiBuilder::CreatePanel(panelObject, "LoadingTab", {0, 0, 0, 0.8f});
    tool->loadingTab = &loading->gameObject();
    tool->loadingLabel = Label(loading->gameObject(), "loadingLabel", "Loading...", {900, 300}, {}, Paper, 56);
    loading->gameObject().SetActive(false);
    return tool;
}

void ClickUpTool::Start()
{
    // The listeners discard the returned tasks, so Refresh and CreateTask catch their own
    // exceptions and report them in the status label.
    closeButton->onClick.AddListener([this] { engine::GameObject::Destroy(&gameObject()); });
    refreshButton->onClick.AddListener([this] { (void)Refresh(); });
    createTaskButton->onClick.AddListener([this] { (void)CreateTask(); });
    parentList->onValueChanged.AddListener([this](int) { OnBoardChosen(); });
    (void)Refresh();
}

bool ClickUpTool::InputsShown() const { return controlTab && controlTab->activeSelf(); }

void ClickUpTool::SetStatus(const std::string& status, engine::Color colour)
{
    statusLabel->SetText(status);
    statusLabel->SetColor(colour);
}

void ClickUpTool::ShowInputs(bool shown, const std::string& status)
{
    controlTab->SetActive(shown);
    SetStatus(status, shown ? Green : Red);
}

void ClickUpTool::ShowLoading(const std::string& text)
{
    loadingLabel->SetText(text);
    loadingTab->SetActive(true);
}

void ClickUpTool::HideLoading()
{
    loadingLabel->SetText("Loading...");
    loadingTab->SetActive(false);
}

// Reloads the boards and preselects one. Without a token it returns before the loading tab is
// shown; past that point success and failure both reach HideLoading at the end.
engine::Task<void> ClickUpTool::Refresh()
{
    if (!api_->HasToken())
    {
        engine::Log::Warning(NoTokenMessage, Channel);
        ShowInputs(false, NoTokenMessage);
        co_return;
    }
    // Emptied first, so that after a failed load CreateTask finds no board instead of one from the
    // previous load.
    data_.reset();
    ShowLoading("Refreshing\nClickUp Data");
    try
    {
        co_await Load();
        auto paths = data_->GetAllBoardPathIds();
        const std::string preferred = Setting(DefaultBoardSetting, DefaultBoardPath);
        auto found = std::find(paths.begin(), paths.end(), preferred);
        // Worked out before the paths are moved into the picker, since found points into them. A
        // preferred path that is not listed selects entry 0, the first in sorted order.
        const int index = found == paths.end() ? 0 : static_cast<int>(found - paths.begin());
        parentList->SetOptions(std::move(paths));
        parentList->SetValueWithoutNotify(index);
        // The value was set without notifying, so the pickers that depend on the board are filled
        // by a direct call.
        OnBoardChosen();
        ShowInputs(true, "Initialized!");
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("The bug report could not load the tracker's boards: ") + error.what(), Channel);
        ShowInputs(false, RefreshFailedMessage);
    }
    HideLoading();
}

// Gathers the tree in a local object and hands it to data_ only after the calls have succeeded, so
// an exception on the way leaves data_ empty.
engine::Task<void> ClickUpTool::Load()
{
    const std::string workspace = Setting(WorkspaceSetting, DefaultWorkspace);
    auto teams = co_await api_->GetAuthorizedTeams();
    std::string teamId;
    for (const auto& team : teams.teams)
        if (team.name == workspace)
        {
            teamId = team.id;
            break;
        }
    auto spaces = std::make_unique<ClickUp::Spaces>(co_await api_->GetSpaces(teamId));
    std::vector<engine::Task<ClickUp::Folders>> folderCalls;
    std::vector<engine::Task<ClickUp::Lists>> listCalls;
    // Each space adds one folder call and one list call in the order of the spaces, which is why
    // result i below goes to spaces[i].
    for (const auto& space : spaces->spaces)
    {
        folderCalls.push_back(api_->GetFolders(space.id));
        listCalls.push_back(api_->GetFolderlessLists(space.id));
    }
    auto folders = co_await engine::WhenAll(std::move(folderCalls));
    for (size_t i = 0; i < folders.size(); ++i)
        spaces->spaces[i].Folders = std::move(folders[i].folders);
    auto lists = co_await engine::WhenAll(std::move(listCalls));
    for (size_t i = 0; i < lists.size(); ++i)
        spaces->spaces[i].RootLists = std::move(lists[i].lists);
    // Must follow the moves above, because it stores pointers to boards in the vectors just
    // filled. Moving the unique_ptr afterwards changes the owner, not the addresses.
    spaces->PrepareData();
    data_ = std::move(spaces);
}

// Runs when the board picker changes and at the end of a refresh. A missing board counts as one
// without statuses or priorities. A picker with nothing to offer is cleared and hidden, and
// CreateTask reads the hidden state as no choice made.
void ClickUpTool::OnBoardChosen()
{
    const ClickUp::Board* board = data_ ? data_->GetBoardByPathId(parentList->Current()) : nullptr;
    auto statuses = board ? board->GetStatuses() : std::vector<std::string>{};
    if (statuses.empty())
    {
        statusSelector->SetOptions({});
        statusSelector->gameObject().SetActive(false);
    }
    else
    {
        // Found before the list is moved into the picker, as it cannot be searched afterwards.
        const int preselected = PreselectStatus(statuses);
        statusSelector->SetOptions(std::move(statuses));
        statusSelector->SetValueWithoutNotify(preselected);
        statusSelector->gameObject().SetActive(true);
    }
    auto priorities = board ? board->GetPriorities() : std::vector<std::string>{};
    if (priorities.empty())
    {
        prioritySelector->SetOptions({});
        prioritySelector->gameObject().SetActive(false);
    }
    else
    {
        const int preselected = PreselectPriority(priorities);
        prioritySelector->SetOptions(std::move(priorities));
        prioritySelector->SetValueWithoutNotify(preselected);
        prioritySelector->gameObject().SetActive(true);
    }
}

// Creates the task first and attaches the screenshot second, because the upload needs the new
// task's id. The form is read in full before the first wait, so later edits do not reach the
// request.
engine::Task<void> ClickUpTool::CreateTask()
{
    ShowLoading("Creating\nTask");
    try
    {
        const ClickUp::Board* board = data_ ? data_->GetBoardByPathId(parentList->Current()) : nullptr;
        if (!board)
            throw std::runtime_error("no board is chosen");
        // Copied because board points into data_, which may be replaced during the waits below.
        const std::string boardId = board->id;
        const std::string boardName = board->name;

        std::vector<std::pair<std::string, bool>> toggles;
        // The tags come from the toggles present in the group; the object's name stands in when a
        // caption is not found.
        for (auto* child : tagsGroup->Children())
            if (auto* toggle = child->GetComponent<engine::ui::Toggle>())
            {
                auto* label = child->Find("Label");
                auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr;
                toggles.emplace_back(text ? text->text() : child->name(), toggle->isOn());
            }
        auto tags = Tags(toggles);
        const bool isDefect = std::find(tags.begin(), tags.end(), "bug") != tags.end();
        const bool includeSystem = includeSystemDescriptionToggle->isOn();

        ClickUp::TaskParams params;
        params.name = taskName->text();
        params.markdown_description = BuildDescription(taskDescription->text(), isDefect, includeSystem,
                                                       includeSystem ? SystemDescription() : std::string());
        params.tags = std::move(tags);
        // A board without statuses has its picker hidden; the empty text used then is written as
        // null by ToJson.
        const bool statusShown = statusSelector->gameObject().activeSelf();
        params.status = statusShown ? statusSelector->Current() : std::string();
        const bool priorityShown = prioritySelector->gameObject().activeSelf();
        // Positions start at 0 and the sent priority at 1, so the third entry, position 2, goes
        // out as 3. A hidden picker sends 1.
        params.priority = priorityShown ? prioritySelector->value() + 1 : 1;
        const bool attach = sendScreenshotToggle->isOn();

        auto task = co_await api_->CreateTask(boardId, std::move(params));
        if (attach)
        {
            ShowLoading("Attaching\nScreenshot");
            auto png = co_await TakeScreenshot();
            co_await api_->AttachFileToTask(task.id, "screenshot.png", std::move(png));
        }
        SetStatus(fmt::format("Created Task ID '{0}' at board '{1}'", task.id, boardName), Green);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error(std::string("The bug report could not create the task: ") + error.what(), Channel);
        SetStatus(CreateFailedMessage, Red);
    }
    HideLoading();
}

// Hides the marked objects, waits for the end of a frame before capturing, and shows them again
// one frame end later.
engine::Task<std::string> ClickUpTool::TakeScreenshot()
{
    std::vector<engine::Handle<engine::GameObject>> hidden;
    // Only objects active at this moment are noted, so those already hidden stay hidden
    // afterwards. Handles are kept because an object may be destroyed during the waits.
    for (auto* marker : engine::FindObjectsOfType<DebugComponent>())
        if (marker->gameObject().activeSelf())
        {
            hidden.emplace_back(&marker->gameObject());
            marker->gameObject().SetActive(false);
        }
    co_await engine::EndOfFrame();
    auto image = engine::ScreenCapture::Capture();
    co_await engine::EndOfFrame();
    for (auto& object : hidden)
        if (auto* live = object.Get())
            live->SetActive(true);
    // Checked only after the objects are shown again, so a failed capture does not leave the panel
    // hidden. CreateTask catches the exception.
    if (!image)
        throw std::runtime_error("there is no screen to capture (the game runs without a window)");
    co_return EncodePng(*image);
}

} // namespace QuillGames::QATools
