#pragma once

#include "services/ServiceLog.h"
#include "services/remote-config/TextResources.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QuillGames
{

class RemoteConfigFirebase;

// Checks every remote value that has a shipped schema ("RemoteConfigSchema" resources, one per key, JSON
// Schema draft 3 after the "required" rewrite). The value of key K is checked as the object {K: value}.
class RemoteConfigValidator
{
public:
    explicit RemoteConfigValidator(std::shared_ptr<ILogger> logger = nullptr);
    ~RemoteConfigValidator();
    RemoteConfigValidator(const RemoteConfigValidator&) = delete;
    RemoteConfigValidator& operator=(const RemoteConfigValidator&) = delete;

    // Loads the shipped schemas; throws on a schema that does not parse or a duplicate name.
    void Init();
    void Init(const std::vector<TextResource>& schemas);
    // The start's form: the shipped schemas and the shipped defaults, whose check cannot change while neither
    // file does. The first run reads every schema and checks every default against its schema; when all pass,
    // `checkFile` keeps a stamp of both files' contents, and a later run with the same contents skips that work:
    // a schema is then read when a value other than its default comes to be checked. A default that fails its
    // schema is never stamped, so it rejects the set on every run. Remote values are checked on every fetch.
    void InitShipped(const std::map<std::string, std::string>& defaults, const std::filesystem::path& checkFile);
    // The same over given resources (tests).
    void InitShipped(const std::vector<TextResource>& schemas, const std::map<std::string, std::string>& defaults,
                     const std::filesystem::path& checkFile);
    // True when the last InitShipped found its stamp and skipped the check.
    bool ReusedShippedCheck() const { return reusedShippedCheck_; }

    bool Validate(const RemoteConfigFirebase& remoteConfigSystem) const;
    bool Validate(const std::vector<std::string>& keys,
                  const std::function<std::string(const std::string&)>& valueOf) const;

    // Checks one value text against the key's schema; true when there is no schema. `errors` gets the reasons.
    bool ValidateValue(const std::string& key, const std::string& text, std::vector<std::string>& errors) const;
    bool HasSchema(const std::string& key) const;

private:
    struct Schema;
    void Keep(const std::vector<TextResource>& schemas, bool compile);
    const Schema* Compiled(const std::string& key, std::vector<std::string>& errors) const;

    std::map<std::string, std::unique_ptr<Schema>> jsonSchemaDictionary_;
    // Shipped defaults known to pass their schemas: the same text is not checked again.
    std::map<std::string, std::string> checkedDefaults_;
    bool reusedShippedCheck_ = false;
    ServiceLog log_{"RemoteConfig", PackageLogTags::RemoteConfig};
};

} // namespace QuillGames
