#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace QuillGames
{

// Rewrites "required" arrays (later drafts) into per-property "required": true (draft 3), which is what the
// validator reads.
class SchemaRequiredFixer
{
public:
    static std::string FixRequiredElements(const std::string& baseSchema);
    static void FixRequiredElements(nlohmann::json& baseSchema);

private:
    static void FixObjectSchemaRequired(nlohmann::json& baseSchema);
    static void FixArraySchemaRequired(nlohmann::json& baseSchema);
};

} // namespace QuillGames
