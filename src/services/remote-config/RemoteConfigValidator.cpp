// Without this valijson aborts the process on a schema it cannot read.
#define VALIJSON_USE_EXCEPTIONS 1

#include "services/remote-config/RemoteConfigValidator.h"

#include "engine/log/Log.h"
#include "sdk/common/JsonDepth.h"
#include "services/remote-config/RemoteConfigFirebase.h"
#include "services/remote-config/SchemaRequiredFixer.h"

#include <fmt/format.h>
#include <fstream>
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
    // The shipped text, kept until the schema is first needed when the start skipped reading it.
    std::string text;
    bool compiled = false;
    nlohmann::json document;
    valijson::Schema schema;
    // The key's value is a string: its text travels without quotes and is that string, whatever it looks like.
    bool takesText = false;

    // Throws on a schema that does not parse.
    void Compile(const std::string& name)
    {
        document = nlohmann::json::parse(SchemaRequiredFixer::FixRequiredElements(text));
        valijson::SchemaParser parser(valijson::SchemaParser::kDraft3);
        valijson::adapters::NlohmannJsonAdapter adapter(document);
        try
        {
            parser.populateSchema(adapter, schema);
        }
        catch (const std::exception& error)
        {
            throw std::runtime_error("The remote config schema " + name + " is not valid: " + error.what());
        }
        auto properties = document.find("properties");
        if (properties != document.end() && properties->is_object())
        {
            auto value = properties->find(name);
            takesText = value != properties->end() && value->is_object() && value->contains("type") &&
                        (*value)["type"] == "string";
        }
        compiled = true;
        text.clear();
    }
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
    Keep(schemas, true);
}

void RemoteConfigValidator::Keep(const std::vector<TextResource>& schemas, bool compile)
{
    jsonSchemaDictionary_.clear();
    checkedDefaults_.clear();
    for (const auto& resource : schemas)
    {
        if (jsonSchemaDictionary_.contains(resource.name))
            throw std::runtime_error("The remote config schema " + resource.name + " exists twice.");
        auto entry = std::make_unique<Schema>();
        entry->text = resource.text;
        if (compile)
            entry->Compile(resource.name);
        jsonSchemaDictionary_.emplace(resource.name, std::move(entry));
    }
}

namespace
{
// Bumped whenever the checking rules change, so a stamp written by an earlier build is not trusted.
constexpr const char* kCheckFormat = "remote-config-check 1";

// FNV-1a over every schema and default, each part followed by a zero byte so no two sets hash alike by shifting
// text from one part to the next.
std::string ContentsStamp(const std::vector<TextResource>& schemas, const std::map<std::string, std::string>& defaults)
{
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::string_view part) {
        for (unsigned char c : part)
        {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        hash *= 1099511628211ull; // the zero byte: xor with zero changes nothing

    };
    add(CRETAVALE_VERSION);
    for (const auto& schema : schemas)
    {
        add(schema.name);
        add(schema.text);
    }
    add("defaults");
    for (const auto& [key, value] : defaults)
    {
        add(key);
        add(value);
    }
    return std::string(kCheckFormat) + " " + fmt::format("{:016x}", hash) + " " + std::to_string(schemas.size()) +
           " " + std::to_string(defaults.size());
}

std::string ReadStamp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (in)
        std::getline(in, line);
    return line;
}

// Written beside and renamed over, so a stamp is never half there.
void WriteStamp(const std::filesystem::path& file, const std::string& stamp)
{
    std::error_code error;
    auto partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out || !(out << stamp << '\n') || !out.flush())
        {
            engine::Log::Warning("[RemoteConfig] Cannot write " + partial.string() + ": the shipped defaults are checked again next start");
            std::filesystem::remove(partial, error);
            return;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error)
    {
        engine::Log::Warning("[RemoteConfig] Cannot write " + file.string() + ": " + error.message());
        std::filesystem::remove(partial, error);
    }
}
} // namespace

void RemoteConfigValidator::InitShipped(const std::map<std::string, std::string>& defaults,
                                        const std::filesystem::path& checkFile)
{
    InitShipped(TextResources::LoadAll("RemoteConfigSchema"), defaults, checkFile);
}

void RemoteConfigValidator::InitShipped(const std::vector<TextResource>& schemas,
                                        const std::map<std::string, std::string>& defaults,
                                        const std::filesystem::path& checkFile)
{
    reusedShippedCheck_ = false;
    std::string stamp = checkFile.empty() ? std::string() : ContentsStamp(schemas, defaults);
    if (!stamp.empty() && ReadStamp(checkFile) == stamp)
    {
        Keep(schemas, false);
        checkedDefaults_ = defaults;
        reusedShippedCheck_ = true;
        return;
    }
    Keep(schemas, true);
    bool allPass = true;
    for (const auto& [key, value] : defaults)
    {
        std::vector<std::string> errors;
        if (!ValidateValue(key, value, errors))
            allPass = false;
    }
    // A failing default is left to the set's own check, which rejects the set and says why.
    if (!allPass)
        return;
    checkedDefaults_ = defaults;
    if (!stamp.empty())
        WriteStamp(checkFile, stamp);
}

const RemoteConfigValidator::Schema* RemoteConfigValidator::Compiled(const std::string& key,
                                                                     std::vector<std::string>& errors) const
{
    auto it = jsonSchemaDictionary_.find(key);
    if (it == jsonSchemaDictionary_.end())
        return nullptr;
    Schema& entry = *it->second;
    if (!entry.compiled)
    {
        try
        {
            entry.Compile(key);
        }
        catch (const std::exception& error)
        {
            // Read at the start's first run with the same text; only a file changed under the stamp gets here.
            errors.push_back(error.what());
            return nullptr;
        }
    }
    return &entry;
}

bool RemoteConfigValidator::HasSchema(const std::string& key) const
{
    return jsonSchemaDictionary_.contains(key);
}

bool RemoteConfigValidator::ValidateValue(const std::string& key, const std::string& text,
                                          std::vector<std::string>& errors) const
{
    if (!HasSchema(key))
        return true;
    const Schema* entry = Compiled(key, errors);
    if (!entry)
        return false;
    const valijson::Schema& schema = entry->schema;
    if (entry->takesText)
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
        std::string value = valueOf(key);
        if (auto checked = checkedDefaults_.find(key); checked != checkedDefaults_.end() && checked->second == value)
            continue;
        std::vector<std::string> errors;
        if (ValidateValue(key, value, errors))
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
