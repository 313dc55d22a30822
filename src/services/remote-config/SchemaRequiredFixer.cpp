/*
 * Turns the "required" array of an object schema into a "required": true on each property it
 * names, then drops the array. The text form parses, lets the in-place form rewrite the tree and
 * dumps it; that form picks a helper by "type", and the helpers call it back for nested schemas.
 */
#include "services/remote-config/SchemaRequiredFixer.h"

#include <nlohmann/json.hpp>

namespace QuillGames
{

std::string SchemaRequiredFixer::FixRequiredElements(const std::string& baseSchema)
{
    auto node = nlohmann::json::parse(baseSchema);
    if (!node.is_object())
        throw nlohmann::json::type_error::create(302, "a schema must be a JSON object", nullptr);
    FixRequiredElements(node);
    return node.dump();
}

void SchemaRequiredFixer::FixRequiredElements(nlohmann::json& baseSchema)
{
    if (!baseSchema.is_object())
        return;
    auto type = baseSchema.find("type");
    // A node without a type, or with a list of types, stays as it is.
    if (type == baseSchema.end() || !type->is_string())
        return;
    if (*type == "object")
        FixObjectSchemaRequired(baseSchema);
    else if (*type == "array")
        FixArraySchemaRequired(baseSchema);
}

void SchemaRequiredFixer::FixObjectSchemaRequired(nlohmann::json& baseSchema)
{
    auto properties = baseSchema.find("properties");
    if (properties != baseSchema.end() && properties->is_object())
    {
        // Children go first: marking a child below overwrites its "required" member, so the
        // child's own array must be converted by then.
        for (auto& [name, schema] : properties->items())
            FixRequiredElements(schema);
    }
    auto required = baseSchema.find("required");
    if (required == baseSchema.end() || !required->is_array())
        return;
    for (const auto& name : *required)
    {
        if (!name.is_string())
            continue;
        // A name the node does not describe still has to be present: it gets a schema that only says so.
        auto& schema = baseSchema["properties"][name.get<std::string>()];
        // operator[] made a null entry for an undescribed name. With "required": ["a"] and no
        // properties, the node ends with "properties": {"a": {"required": true}}.
        if (schema.is_null())
            schema = nlohmann::json::object();
        if (schema.is_object())
            schema["required"] = true;
    }
    baseSchema.erase("required");
}

void SchemaRequiredFixer::FixArraySchemaRequired(nlohmann::json& baseSchema)
{
    auto items = baseSchema.find("items");
    if (items == baseSchema.end())
        return;
    if (items->is_array())
    {
        for (auto& schema : *items)
            FixRequiredElements(schema);
        return;
    }
    if (items->is_object())
        FixRequiredElements(*items);
}

} // namespace QuillGames
