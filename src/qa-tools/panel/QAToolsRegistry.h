#pragma once

#include "framework/ReflectionTools.h"
#include "qa-tools/panel/QAToolsInfos.h"

#include <memory>
#include <string>
#include <vector>

namespace QuillGames::QATools
{

// The marked QA operations of the program, in the order the panel shows them. Operations carry their
// descriptors here (C++ has no attribute scan); one operation may carry several, except a text-input row.
class QAToolsRegistry
{
public:
    // Throws std::logic_error for a second text-input row on the same operation.
    void Add(QAToolsAttribute attribute, QAToolsMethod method);
    const AttributedMethodRegistry<QAToolsAttribute, QAToolsMethod>& Hooks() const { return hooks_; }
    size_t Size() const { return hooks_.Entries().size(); }

private:
    AttributedMethodRegistry<QAToolsAttribute, QAToolsMethod> hooks_;
};

// One category of the panel and its entries in the order found.
struct QAToolsCategory
{
    std::string name;
    std::vector<std::shared_ptr<QAToolsBaseInfo>> entries;
};

// What the panel shows, built from the registry: the categories in the order first found (the shortcuts
// under "Keyboard Shortcuts"), and the buttons of the category list itself.
struct QAToolsCatalog
{
    std::vector<QAToolsCategory> categories;
    std::vector<std::shared_ptr<QAToolsCategoryLevelButtonInfo>> categoryLevelButtons;
    std::vector<std::shared_ptr<QAToolsKeyboardShortcutInfo>> keyboardShortcuts;

    static QAToolsCatalog Build(const QAToolsRegistry& registry);
    const QAToolsCategory* Find(const std::string& name) const;
};

} // namespace QuillGames::QATools
