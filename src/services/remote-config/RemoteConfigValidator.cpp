// Without this valijson aborts the process on a schema it cannot read.
#define VALIJSON_USE_EXCEPTIONS 1

#include "services/remote-config/RemoteConfigValidator.h"

#include "engine/log/Log.h"
#include "sdk/common/JsonDepth.h"
#include "services/remote-config/RemoteConfigFirebase.h"
#include "services/remote-config/SchemaRequiredFixer.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

namespace QuillGames
{

struct RemoteConfigValidator::Schema
{
    nlohmann::json document;
    valijson::Schema schema;
    // The key's value is a string: its text travels without quotes and is that string, whatever it looks like.
    bool takesText = false;
};

namespace
{
bool Check(const valijson::Schema& schema, const nlohmann::json& target, std::vector<std::string>& errors)
{
    valijson::Validator validator;
    valijson::ValidationResults results;
    valijson::adapters::NlohmannJsonAdapter adapter(target);
    if (validator.validate(schema, adapter, &results))
        return true;
    valijson::ValidationResults::Error error;
    while (results.popError(error))
    {
        std::string where;
        for (const auto& part : error.context)
            where += part;
        errors.push_back(where + ": " + error.description);
    }
    return false;
}
} // namespace

RemoteConfigValidator::RemoteConfigValidator(std::shared_ptr<ILogger> logger)
{
    log_.SetLogger(std::move(logger));
}
RemoteConfigValidator::~RemoteConfigValidator() = default;

void RemoteConfigValidator::Init()
{
    Init(TextResources::LoadAll("RemoteConfigSchema"));
}

void RemoteConfigValidator::Init(const std::vector<TextResource>& schemas)
{
    jsonSchemaDictionary_.clear();
    for (const auto& resource : schemas)
    {
        if (jsonSchemaDictionary_.contains(resource.name))
            throw std::runtime_error("The remote config schema " + resource.name + " exists twice.");
        auto entry = std::make_unique<Schema>();
        entry->document = nlohmann::json::parse(SchemaRequiredFixer::FixRequiredElements(resource.text));
        valijson::SchemaParser parser(valijson::SchemaParser::kDraft3);
        valijson::adapters::NlohmannJsonAdapter adapter(entry->document);
        try
        {
            parser.populateSchema(adapter, entry->schema);
        }
        catch (const std::exception& error)
        {
            throw std::runtime_error("The remote config schema " + resource.name + " is not valid: " + error.what());
        }
        auto properties = entry->document.find("properties");
        if (properties != entry->document.end() && properties->is_object())
        {
            auto value = properties->find(resource.name);
            entry->takesText = value != properties->end() && value->is_object() && value->contains("type") &&
                               (*value)["type"] == "string";
        }
        jsonSchemaDictionary_.emplace(resource.name, std::move(entry));
    }
}

bool RemoteConfigValidator::HasSchema(const std::string& key) const
{
    return jsonSchemaDictionary_.contains(key);
}

bool RemoteConfigValidator::ValidateValue(const std::string& key, const std::string& text,
                                          std::vector<std::string>& errors) const
{
    auto it = jsonSchemaDictionary_.find(key);
    if (it == jsonSchemaDictionary_.end())
        return true;
    const valijson::Schema& schema = it->second->schema;
    if (it->second->takesText)
        return Check(schema, nlohmann::json{{key, text}}, errors);
    // Parsing and validating recurse per level: a value this deep is refused before either walks it.
    if (sdk::JsonTooDeep(text))
    {
        errors.push_back("the value is nested deeper than " + std::to_string(sdk::MaxJsonDepth) + " levels");
        return false;
    }
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded())
    {
        // String values are kept without their quotes: a schema that takes a string still accepts them.
        std::vector<std::string> ignored;
        if (Check(schema, nlohmann::json{{key, text}}, ignored))
            return true;
        try
        {
            auto unused = nlohmann::json::parse(text);
            errors.push_back("unexpected: " + unused.dump());
        }
        catch (const nlohmann::json::exception& error)
        {
            errors.push_back(std::string("nlohmann::json::parse_error: ") + error.what());
        }
        return false;
    }
    return Check(schema, nlohmann::json{{key, parsed}}, errors);
}

bool RemoteConfigValidator::Validate(const RemoteConfigFirebase& remoteConfigSystem) const
{
    return Validate(remoteConfigSystem.GetAllKeys(),
                    [&](const std::string& key) { return remoteConfigSystem.GetStringValue(key); });
}

bool RemoteConfigValidator::Validate(const std::vector<std::string>& keys,
                                     const std::function<std::string(const std::string&)>& valueOf) const
{
    bool result = true;
    std::vector<std::string> report;
    for (const auto& key : keys)
    {
        if (!HasSchema(key))
            continue;
        std::vector<std::string> errors;
        if (ValidateValue(key, valueOf(key), errors))
            continue;
        result = false;
        report.push_back("Remote value [" + key + "] rejected:");
        report.insert(report.end(), errors.begin(), errors.end());
    }
    if (!result)
    {
        std::string text = "RemoteConfig Rejected with message:";
        for (size_t i = 0; i < report.size(); ++i)
        {
            if (i > 0)
                text += "\n";
            text += report[i];
        }
        // One error line: the whole remote set falls back to the local defaults.
        log_.Error(text);
    }
    return result;
}

} // namespace QuillGames
