#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/KeyCode.h"
#include "qa-tools/panel/QAToolsRegistry.h"

#include <string>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace engine::ui
{
class RectTransform;
class Text;
} // namespace engine::ui

namespace QuillGames::QATools
{

// The QA panel of development builds, over every scene: F12 (or the floating "QA" button, which a drag moves
// and three quick taps in screen corners hide or show) opens it on the list of categories, with the
// category-level buttons among them; a category shows one widget per entry in the order found. Back returns to
// the list, Close (or F12 again) hides the panel. Keyboard shortcuts run while the panel is closed too.
//
// Object names, for tests and scripted play: "QAToolsCanvas/SafeArea/QAToolsButton", ".../Panel/BackButton",
// ".../Panel/CloseButton", ".../Panel/Title", and in ".../Panel/Scroll/Content" one row per entry:
// "Category:<name>", "CategoryButton:<name>", "Button:<name>", "Label:<operation>" (".<first text argument>" after it when there is one), "Input:<name>" (fields
// "Field1"..., button "Run"), "Credits:<credit>", "Shortcut:<key>" ("/" in a name becomes "-", a line break a
// space).
class QAToolsPanel : public engine::Behaviour
{
public:
    static constexpr const char* ObjectName = "QAToolsCanvas";
    static constexpr engine::KeyCode ToggleKey = engine::KeyCode::F12;
    static constexpr int SortingOrder = 32000;

    // Builds the panel's canvas in the scene (the surviving one in the game), closed.
    static QAToolsPanel* Create(engine::Scene& scene, QAToolsCatalog catalog);

    const QAToolsCatalog& Catalog() const { return catalog_; }
    bool IsOpen() const;
    void Open();
    void Close();
    void Toggle();
    // The list of categories; a category by name (an unknown one logs and shows the list).
    void ShowCategories();
    void ShowCategory(const std::string& name);
    // The log console's newest entries ("LogEntry:<position>", newest last); a tap picks one for "Copy Selected
    // Log" and marks it. The list of categories ends with its row, "Category:Log Console".
    static constexpr const char* LogConsoleCategory = "Log Console";
    static constexpr size_t LogConsoleRows = 40;
    void ShowLogConsole();
    // The category shown, empty on the list.
    const std::string& CurrentCategory() const { return current_; }

    // The name a row gets for an entry's name.
    static std::string RowName(const std::string& kind, const std::string& name);

protected:
    void Update() override;

private:
    void ClearRows();
    void AddCategoryButton(const std::string& name);
    void AddCategoryLevelButton(const std::shared_ptr<QAToolsCategoryLevelButtonInfo>& info);
    void AddRow(const std::shared_ptr<QAToolsBaseInfo>& entry);
    void AddButton(const std::shared_ptr<QAToolsButtonInfo>& info);
    void AddLabel(const std::shared_ptr<QAToolsLabelInfo>& info);
    void AddInputText(const std::shared_ptr<QAToolsInputTextInfo>& info);
    void AddCredits(const std::shared_ptr<QAToolsCreditsButtonInfo>& info);
    void AddShortcut(const std::shared_ptr<QAToolsKeyboardShortcutInfo>& info);

    QAToolsCatalog catalog_;
    engine::GameObject* panel_ = nullptr;
    engine::GameObject* backButton_ = nullptr;
    engine::ui::Text* title_ = nullptr;
    engine::ui::RectTransform* content_ = nullptr;
    std::string current_;
};

} // namespace QuillGames::QATools
