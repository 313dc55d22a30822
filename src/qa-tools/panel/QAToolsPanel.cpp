#include "qa-tools/panel/QAToolsPanel.h"
#include "qa-tools/panel/SafeAreaHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/ContentSizeFitter.h"
#include "engine/ui/core/RectMask2D.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "qa-tools/panel/LogConsole.h"
#include "qa-tools/panel/QAWidgets.h"

#include <fmt/format.h>

namespace QuillGames::QATools
{
namespace
{
using engine::Color;
using engine::Vector2;
using engine::ui::UiBuilder;

constexpr float RowWidth = 1000;
constexpr float RowHeight = 110;
const Color Backdrop{0.06f, 0.07f, 0.09f, 0.94f};
const Color Ink{0.08f, 0.08f, 0.1f, 1};
const Color Paper{0.95f, 0.95f, 0.95f, 1};
const Color CategoryColour{0.62f, 0.78f, 0.95f, 1};
const Color CategoryLevelColour{0.98f, 0.72f, 0.35f, 1};
const Color FieldColour{0.92f, 0.92f, 0.88f, 1};

Color ToColor(QAToolsColor c) { return {c.r, c.g, c.b, c.a}; }

engine::ui::Button* RowButton(engine::GameObject& parent, std::string name, std::string label, Color colour,
                              std::function<void()> onClick)
{
    auto* button = UiBuilder::CreateButton(parent, std::move(name), std::move(label), std::move(onClick),
                                           {RowWidth, RowHeight});
    if (auto* background = button->gameObject().GetComponent<engine::ui::Image>())
        background->SetColor(colour);
    if (auto* text = button->gameObject().GetComponentInChildren<engine::ui::Text>(true))
    {
        text->SetColor(Ink);
        text->SetFontSize(36);
    }
    return button;
}

engine::ui::Text* RowText(engine::GameObject& parent, std::string name, std::string text, Vector2 size,
                          Vector2 position = {}, Color colour = Paper, int fontSize = 34)
{
    auto* label = UiBuilder::CreateText(parent, std::move(name), std::move(text), fontSize, size, position);
    label->SetColor(colour);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetSupportRichText(true);
    return label;
}
} // namespace

std::string QAToolsPanel::RowName(const std::string& kind, const std::string& name)
{
    std::string row = kind + ":" + name;
    for (char& c : row)
        if (c == '/')
            c = '-';
        else if (c == '\n')
            c = ' ';
    return row;
}

QAToolsPanel* QAToolsPanel::Create(engine::Scene& scene, QAToolsCatalog catalog)
{
    auto* canvas = UiBuilder::CreateCanvasIn(scene, ObjectName, SortingOrder);
    auto& root = canvas->gameObject();
    root.AddComponent<DebugComponent>();
    auto* self = root.AddComponent<QAToolsPanel>();
    self->catalog_ = std::move(catalog);
    // Everything the panel shows stays clear of notches and rounded corners.
    auto* safeRect = UiBuilder::CreateRect(root, SafeAreaHelper::SafeAreaName, {0, 0});
    safeRect->anchorMin = Vector2{0, 0};
    safeRect->anchorMax = Vector2{1, 1};
    safeRect->sizeDelta = Vector2{0, 0};
    auto& safeArea = safeRect->gameObject();
    root.AddComponent<SafeAreaHelper>();

    // The floating button, top right, above everything but the panel.
    auto* floating = UiBuilder::CreateImage(safeArea, "QAToolsButton", {150, 150}, {0.15f, 0.55f, 0.35f, 0.8f}, nullptr,
                                            {430, 800});
    RowText(floating->gameObject(), "Text", "QA", {150, 150}, {}, Paper, 48);
    auto* drag = floating->gameObject().AddComponent<DraggableButton>();
    drag->OnClick.Subscribe([self] { self->Toggle(); }).Release();
    auto* corners = root.AddComponent<TripleTouchDisable>();
    corners->objectsToToggle.push_back(&floating->gameObject());

    auto* panel = UiBuilder::CreatePanel(safeArea, "Panel", Backdrop);
    auto& panelObject = panel->gameObject();
    self->panel_ = &panelObject;
    self->title_ = RowText(panelObject, "Title", "QA Tools", {560, 110}, {0, 880}, Paper, 52);
    auto* back = UiBuilder::CreateButton(panelObject, "BackButton", "Back", [self] { self->ShowCategories(); },
                                         {200, 100}, {-410, 880});
    self->backButton_ = &back->gameObject();
    UiBuilder::CreateButton(panelObject, "CloseButton", "Close", [self] { self->Close(); }, {200, 100}, {410, 880});

    auto* viewport = UiBuilder::CreateImage(panelObject, "Scroll", {RowWidth + 40, 1680}, {0, 0, 0, 0.2f}, nullptr,
                                            {0, -70});
    viewport->gameObject().AddComponent<engine::ui::RectMask2D>();
    auto* content = UiBuilder::CreateRect(viewport->gameObject(), "Content", {RowWidth + 40, 100});
    content->anchorMin = Vector2{0.5f, 1};
    content->anchorMax = Vector2{0.5f, 1};
    content->pivot = Vector2{0.5f, 1};
    content->anchoredPosition = Vector2{0, 0};
    auto* column = content->gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column->spacing = 14.0f;
    column->padding = engine::ui::RectOffset{20, 20, 20, 20};
    column->childAlignment = engine::ui::TextAnchor::UpperCenter;
    auto* fitter = content->gameObject().AddComponent<engine::ui::ContentSizeFitter>();
    fitter->verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
    self->content_ = content;

    self->ShowCategories();
    panelObject.SetActive(false);
    return self;
}

bool QAToolsPanel::IsOpen() const { return panel_ && panel_->activeSelf(); }

void QAToolsPanel::Open()
{
    if (!panel_ || IsOpen())
        return;
    ShowCategories();
    panel_->SetActive(true);
}

void QAToolsPanel::Close()
{
    if (panel_)
        panel_->SetActive(false);
}

void QAToolsPanel::Toggle() { IsOpen() ? Close() : Open(); }

void QAToolsPanel::Update()
{
    if (engine::Input::GetKeyDown(ToggleKey))
        Toggle();
    for (const auto& shortcut : catalog_.keyboardShortcuts)
        if (engine::Input::GetKeyDown(shortcut->Key))
            shortcut->Invoke();
}

void QAToolsPanel::ClearRows()
{
    for (auto* row : content_->gameObject().Children())
    {
        row->SetActive(false);
        engine::GameObject::Destroy(row);
    }
}

void QAToolsPanel::ShowCategories()
{
    ClearRows();
    current_.clear();
    title_->SetText("QA Tools");
    backButton_->SetActive(false);
    for (const auto& button : catalog_.categoryLevelButtons)
        AddCategoryLevelButton(button);
    for (const auto& category : catalog_.categories)
        AddCategoryButton(category.name);
    RowButton(content_->gameObject(), RowName("Category", LogConsoleCategory), LogConsoleCategory, CategoryColour,
              [this] { ShowLogConsole(); });
}

void QAToolsPanel::ShowLogConsole()
{
    ClearRows();
    current_ = LogConsoleCategory;
    title_->SetText(LogConsoleCategory);
    backButton_->SetActive(true);
    auto& console = LogConsole::Instance();
    const auto entries = console.Entries();
    const auto selected = console.Selected();
    const size_t first = entries.size() > LogConsoleRows ? entries.size() - LogConsoleRows : 0;
    for (size_t i = first; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const std::string line = entry.message.substr(0, entry.message.find('\n'));
        Color colour = entry.level == engine::LogLevel::Info      ? Color{0.85f, 0.85f, 0.85f, 1}
                       : entry.level == engine::LogLevel::Warning ? Color{0.98f, 0.85f, 0.4f, 1}
                                                                  : Color{0.98f, 0.55f, 0.5f, 1};
        if (selected && *selected == i)
            colour = Color{0.5f, 0.9f, 0.6f, 1};
        auto* row = RowButton(content_->gameObject(), fmt::format("LogEntry:{}", i),
                              fmt::format("{} {}", ToString(entry.level), line.substr(0, 70)), colour,
                              [this, i]
                              {
                                  LogConsole::Instance().Select(i);
                                  ShowLogConsole();
                              });
        if (auto* text = row->gameObject().GetComponentInChildren<engine::ui::Text>(true))
        {
            text->SetFontSize(26);
            text->SetSupportRichText(false);
        }
    }
}

void QAToolsPanel::ShowCategory(const std::string& name)
{
    const auto* category = catalog_.Find(name);
    if (!category)
    {
        engine::Log::Warning("The QA panel has no category " + name, "qa-tools");
        ShowCategories();
        return;
    }
    ClearRows();
    current_ = name;
    title_->SetText(name);
    backButton_->SetActive(true);
    for (const auto& entry : category->entries)
        AddRow(entry);
}

void QAToolsPanel::AddCategoryButton(const std::string& name)
{
    RowButton(content_->gameObject(), RowName("Category", name), name, CategoryColour,
              [this, name] { ShowCategory(name); });
}

void QAToolsPanel::AddCategoryLevelButton(const std::shared_ptr<QAToolsCategoryLevelButtonInfo>& info)
{
    RowButton(content_->gameObject(), RowName("CategoryButton", info->Category), info->Category, CategoryLevelColour,
              [info] { info->Invoke(); });
}

void QAToolsPanel::AddRow(const std::shared_ptr<QAToolsBaseInfo>& entry)
{
    if (auto button = std::dynamic_pointer_cast<QAToolsButtonInfo>(entry))
        AddButton(button);
    else if (auto label = std::dynamic_pointer_cast<QAToolsLabelInfo>(entry))
        AddLabel(label);
    else if (auto input = std::dynamic_pointer_cast<QAToolsInputTextInfo>(entry))
        AddInputText(input);
    else if (auto credits = std::dynamic_pointer_cast<QAToolsCreditsButtonInfo>(entry))
        AddCredits(credits);
    else if (auto shortcut = std::dynamic_pointer_cast<QAToolsKeyboardShortcutInfo>(entry))
        AddShortcut(shortcut);
}

void QAToolsPanel::AddButton(const std::shared_ptr<QAToolsButtonInfo>& info)
{
    RowButton(content_->gameObject(), RowName("Button", info->ButtonName), info->ButtonName, ToColor(info->Color),
              [info] { info->Invoke(); });
}

void QAToolsPanel::AddLabel(const std::shared_ptr<QAToolsLabelInfo>& info)
{
    // Labels of one operation with different arguments get the first text argument in their name.
    std::string name = info->methodInfo.name;
    if (!info->args.empty())
        if (const auto* argument = std::any_cast<std::string>(&info->args.front()))
            name += "." + *argument;
    auto* row = UiBuilder::CreateRect(content_->gameObject(), RowName("Label", name), {RowWidth, RowHeight});
    UiBuilder::CreateImage(row->gameObject(), "Background", {RowWidth, RowHeight}, ToColor(info->Color));
    RowText(row->gameObject(), "Text", "", {RowWidth, RowHeight - 20});
    row->gameObject().AddComponent<QAToolsLabelWidget>()->info = info;
}

void QAToolsPanel::AddInputText(const std::shared_ptr<QAToolsInputTextInfo>& info)
{
    const auto fields = info->methodInfo.parameterTypes.size();
    const float height = 80 + static_cast<float>(fields) * 100 + RowHeight;
    auto* row = UiBuilder::CreateRect(content_->gameObject(), RowName("Input", info->Name), {RowWidth, height});
    UiBuilder::CreatePanel(row->gameObject(), "Background", ToColor(info->Color));
    RowText(row->gameObject(), "Title", info->Name, {RowWidth, 70}, {0, height / 2 - 40}, Ink);
    std::vector<engine::ui::InputField*> inputs;
    for (size_t i = 0; i < fields; ++i)
    {
        const float y = height / 2 - 130 - static_cast<float>(i) * 100;
        auto* back = UiBuilder::CreateImage(row->gameObject(), fmt::format("Field{}", i + 1), {RowWidth - 60, 86},
                                            FieldColour, nullptr, {0, y});
        auto* field = back->gameObject().AddComponent<engine::ui::InputField>();
        field->SetTargetGraphic(back);
        field->textComponent = RowText(back->gameObject(), "Text", "", {RowWidth - 80, 86}, {}, Ink);
        field->placeholder = info->methodInfo.parameterTypes[i];
        inputs.push_back(field);
    }
    auto* run = UiBuilder::CreateButton(row->gameObject(), "Run", "Run",
                                        [info, inputs]
                                        {
                                            std::vector<std::string> texts;
                                            for (auto* field : inputs)
                                                texts.push_back(field->text());
                                            info->Invoke(std::move(texts));
                                        },
                                        {300, 90}, {0, -height / 2 + 55});
    if (auto* text = run->gameObject().GetComponentInChildren<engine::ui::Text>(true))
        text->SetColor(Ink);
}

void QAToolsPanel::AddCredits(const std::shared_ptr<QAToolsCreditsButtonInfo>& info)
{
    auto* row = UiBuilder::CreateRect(content_->gameObject(), RowName("Credits", info->CreditId), {RowWidth, 220});
    UiBuilder::CreatePanel(row->gameObject(), "Background", {0.85f, 0.88f, 0.95f, 1});
    auto* widget = row->gameObject().AddComponent<CreditsButton>();
    widget->creditNameText = RowText(row->gameObject(), "CreditName", "", {480, 90}, {-250, 55}, Ink);
    widget->valueText = RowText(row->gameObject(), "Value", "", {480, 90}, {250, 55}, Ink);
    for (size_t i = 0; i < CreditsButton::Steps.size(); ++i)
    {
        const auto step = static_cast<long long>(CreditsButton::Steps[i]);
        const float offset = 62 + static_cast<float>(i) * 125;
        widget->minusButton[i] = UiBuilder::CreateButton(row->gameObject(), fmt::format("Minus{}", step),
                                                         fmt::format("-{}", step), nullptr, {115, 80}, {-offset, -55});
        widget->plusButton[i] = UiBuilder::CreateButton(row->gameObject(), fmt::format("Plus{}", step),
                                                        fmt::format("+{}", step), nullptr, {115, 80}, {offset, -55});
    }
    widget->Setup(info);
}

void QAToolsPanel::AddShortcut(const std::shared_ptr<QAToolsKeyboardShortcutInfo>& info)
{
    auto* row = UiBuilder::CreateRect(content_->gameObject(), RowName("Shortcut", KeyName(info->Key)),
                                      {RowWidth, RowHeight});
    UiBuilder::CreatePanel(row->gameObject(), "Background", {0.3f, 0.3f, 0.35f, 1});
    auto* widget = row->gameObject().AddComponent<KeyboardShortcut>();
    widget->keyValue = RowText(row->gameObject(), "Key", "", {220, RowHeight}, {-390, 0});
    widget->functionName = RowText(row->gameObject(), "Function", "", {760, RowHeight}, {110, 0});
    widget->Setup(info->Key, info->Description);
}

} // namespace QuillGames::QATools
