#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QuillGames
{

// A marked operation: its marker (the attribute), its name for messages, and the operation itself.
template <class TAttribute, class Method = std::function<void()>> struct AttributedMethod
{
    TAttribute attribute;
    std::string name;
    Method method;
};

// C++ has no attribute scan: the marked operations are listed here explicitly, in the order they must be
// found, by one central registration function per marker kind (no self-registering statics, whose order
// the linker does not keep).
template <class TAttribute, class Method = std::function<void()>> class AttributedMethodRegistry
{
public:
    using Entry = AttributedMethod<TAttribute, Method>;

    // An operation carrying the marker twice is added twice.
    void Add(TAttribute attribute, std::string name, Method method)
    {
        entries_.push_back({std::move(attribute), std::move(name), std::move(method)});
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

namespace ReflectionTools
{
// The (attribute, method) pairs of a registry, in registration order.
template <class TAttribute, class Method>
std::vector<std::pair<TAttribute, AttributedMethod<TAttribute, Method>>>
FindAllAttributedStaticVoidMethods(const AttributedMethodRegistry<TAttribute, Method>& registry)
{
    std::vector<std::pair<TAttribute, AttributedMethod<TAttribute, Method>>> found;
    for (auto& entry : registry.Entries())
        found.emplace_back(entry.attribute, entry);
    return found;
}
} // namespace ReflectionTools

} // namespace QuillGames
