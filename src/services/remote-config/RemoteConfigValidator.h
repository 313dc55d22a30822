#pragma once

#include "services/ServiceLog.h"
#include "services/remote-config/TextResources.h"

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

    bool Validate(const RemoteConfigFirebase& remoteConfigSystem) const;
    bool Validate(const std::vector<std::string>& keys,
                  const std::function<std::string(const std::string&)>& valueOf) const;

    // Checks one value text against the key's schema; true when there is no schema. `errors` gets the reasons.
    bool ValidateValue(const std::string& key, const std::string& text, std::vector<std::string>& errors) const;
    bool HasSchema(const std::string& key) const;

private:
    struct Schema;
    std::map<std::string, std::unique_ptr<Schema>> jsonSchemaDictionary_;
    ServiceLog log_{"RemoteConfig", PackageLogTags::RemoteConfig};
};

} // namespace QuillGames
