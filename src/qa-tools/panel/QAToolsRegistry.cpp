#include "qa-tools/panel/QAToolsRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace QuillGames::QATools
{

const std::string& CategoryOf(const QAToolsAttribute& attribute)
{
    return std::visit([](const auto& a) -> const std::string& { return a.Category(); }, attribute);
}

void QAToolsRegistry::Add(QAToolsAttribute attribute, QAToolsMethod method)
{
    if (std::holds_alternative<QAToolsInputText>(attribute))
        for (const auto& entry : hooks_.Entries())
            if (std::holds_alternative<QAToolsInputText>(entry.attribute) && entry.name == method.name)
                throw std::logic_error("QA operation " + method.name + " has two text-input rows");
    std::string name = method.name;
    hooks_.Add(std::move(attribute), std::move(name), std::move(method));
}

namespace
{
struct InfoMaker
{
    const QAToolsMethod& method;

    std::shared_ptr<QAToolsBaseInfo> operator()(const QAToolsButtonAttribute& a) const
    {
        return std::make_shared<QAToolsButtonInfo>(method, a.Arguments, QAToolsColor{a.ColorR, a.ColorG, a.ColorB, 1},
                                                   a.ButtonName);
    }
    std::shared_ptr<QAToolsBaseInfo> operator()(const QAToolsCategoryLevelButtonAttribute& a) const
    {
        return std::make_shared<QAToolsCategoryLevelButtonInfo>(method, a.Arguments, a.category);
    }
    std::shared_ptr<QAToolsBaseInfo> operator()(const QAToolsInputText& a) const
    {
        return std::make_shared<QAToolsInputTextInfo>(method, a.name, a.color);
    }
    std::shared_ptr<QAToolsBaseInfo> operator()(const QAToolsLabel& a) const
    {
        return std::make_shared<QAToolsLabelInfo>(method, a.Arguments, a.Color, a.UpdateFrequency);
    }
    std::shared_ptr<QAToolsBaseInfo> operator()(const QAToolsKeyboardShortcutAttribute& a) const
    {
        return std::make_shared<QAToolsKeyboardShortcutInfo>(method, a.Key, a.Description);
    }
    std::shared_ptr<QAToolsBaseInfo> operator()(const QAToolsCreditsButtonAttribute& a) const
    {
        return std::make_shared<QAToolsCreditsButtonInfo>(method, a.CreditId, a.UpdateFrequency);
    }
};
} // namespace

QAToolsCatalog QAToolsCatalog::Build(const QAToolsRegistry& registry)
{
    QAToolsCatalog catalog;
    for (const auto& [attribute, hook] : ReflectionTools::FindAllAttributedStaticVoidMethods(registry.Hooks()))
    {
        auto info = std::visit(InfoMaker{hook.method}, attribute);
        if (auto levelButton = std::dynamic_pointer_cast<QAToolsCategoryLevelButtonInfo>(info))
        {
            catalog.categoryLevelButtons.push_back(std::move(levelButton));
            continue;
        }
        if (auto shortcut = std::dynamic_pointer_cast<QAToolsKeyboardShortcutInfo>(info))
            catalog.keyboardShortcuts.push_back(shortcut);
        const std::string& name = CategoryOf(attribute);
        auto it = std::find_if(catalog.categories.begin(), catalog.categories.end(),
                               [&name](const QAToolsCategory& category) { return category.name == name; });
        if (it == catalog.categories.end())
        {
            catalog.categories.push_back({name, {}});
            it = std::prev(catalog.categories.end());
        }
        it->entries.push_back(std::move(info));
    }
    return catalog;
}

const QAToolsCategory* QAToolsCatalog::Find(const std::string& name) const
{
    for (const auto& category : categories)
        if (category.name == name)
            return &category;
    return nullptr;
}

} // namespace QuillGames::QATools
