/*
 * Records attribution calls, as JSON lines in a file or as a list in memory, and loads the key and
 * secret from the environment or a settings file. In the file recorder, Configure has to come
 * before Start for the start line to report a key, and a custom user id is added to start and
 * event lines written after it is set. Recording does not depend on Start having been called.
 */
#include "engine/log/Log.h"
#include "sdk/attribution/IAttributionSdk.h"
#include "sdk/common/JsonLinesFile.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace sdk
{
namespace
{
// Builds {} for an empty map; names cannot collide, since the map's keys are unique.
nlohmann::json ToJson(const AttributionValues& values)
{
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : values)
    {
        if (auto* text = std::get_if<std::string>(&value))
            object[name] = *text;
        else
            object[name] = std::get<double>(value);
    }
    return object;
}
} // namespace

LocalAttributionSdk::LocalAttributionSdk(const std::filesystem::path& dataFolder)
    : file_(std::make_unique<JsonLinesFile>(dataFolder / FileName))
{
}

LocalAttributionSdk::~LocalAttributionSdk() = default;

void LocalAttributionSdk::Configure(const AttributionConfig& config)
{
    std::lock_guard lock(mutex_);
    // Only the presence of the pair is kept, never its text. A key without a secret counts as no
    // key.
    hasKey_ = !config.apiKey.empty() && !config.apiSecret.empty();
}

void LocalAttributionSdk::Start()
{
    std::lock_guard lock(mutex_);
    started_ = true;
    nlohmann::json line{{"kind", "start"}, {"has_key", hasKey_}};
    if (!userId_.empty())
        line["custom_user_id"] = userId_;
    file_->Append(line);
}

bool LocalAttributionSdk::IsStarted() const
{
    std::lock_guard lock(mutex_);
    return started_;
}

void LocalAttributionSdk::SetCustomUserId(const std::string& userId)
{
    std::lock_guard lock(mutex_);
    userId_ = userId;
    file_->Append({{"kind", "custom_user_id"}, {"user_id", userId}});
}

void LocalAttributionSdk::CustomEvent(const std::string& name, const AttributionValues& values)
{
    // Built before locking, as it reads only the arguments; the lock is needed for userId_.
    nlohmann::json line{{"kind", "custom_event"}, {"name", name}, {"values", ToJson(values)}};
    std::lock_guard lock(mutex_);
    if (!userId_.empty())
        line["custom_user_id"] = userId_;
    file_->Append(line);
}

void LocalAttributionSdk::Event(const std::string& name, const std::vector<AttributionValues>& arguments)
{
    // Made an array explicitly, so an event without arguments is written as [] and not null. Two
    // argument maps give an array of two objects, in the same order.
    nlohmann::json args = nlohmann::json::array();
    for (const auto& argument : arguments)
        args.push_back(ToJson(argument));
    nlohmann::json line{{"kind", "event"}, {"name", name}, {"arguments", args}};
    std::lock_guard lock(mutex_);
    if (!userId_.empty())
        line["custom_user_id"] = userId_;
    file_->Append(line);
}

void LocalAttributionSdk::AdRevenue(const AdRevenueRecord& record)
{
    // Needs no lock of its own: file_ is set once in the constructor, and Append does its own
    // locking.
    file_->Append({{"kind", "ad_revenue"},
                   {"network", record.network},
                   {"currency", record.currency},
                   {"amount", record.amount},
                   {"placement_id", record.placementId},
                   {"ad_unit_id", record.adUnitId}});
}

void LocalAttributionSdk::LimitDataSharing(bool limit)
{
    file_->Append({{"kind", "limit_data_sharing"}, {"limit", limit}});
}

void LocalAttributionSdk::TrackingOptIn()
{
    file_->Append({{"kind", "tracking_opt_in"}});
}

void FakeAttributionSdk::Configure(const AttributionConfig& config)
{
    config_ = config;
    // The values fill Call by position: kind, name, values, arguments, revenue, flag. Reordering
    // those fields means changing each of these initializers in step.
    calls_.push_back({"configure", {}, {}, {}, {}, false});
}

void FakeAttributionSdk::Start()
{
    started_ = true;
    calls_.push_back({"start", {}, {}, {}, {}, false});
}

void FakeAttributionSdk::SetCustomUserId(const std::string& userId)
{
    userId_ = userId;
    calls_.push_back({"user_id", userId, {}, {}, {}, false});
}

void FakeAttributionSdk::CustomEvent(const std::string& name, const AttributionValues& values)
{
    calls_.push_back({"custom_event", name, values, {}, {}, false});
}

void FakeAttributionSdk::Event(const std::string& name, const std::vector<AttributionValues>& arguments)
{
    calls_.push_back({"event", name, {}, arguments, {}, false});
}

void FakeAttributionSdk::AdRevenue(const AdRevenueRecord& record)
{
    // The network is also stored as the call's name, beside the full record.
    calls_.push_back({"ad_revenue", record.network, {}, {}, record, false});
}

void FakeAttributionSdk::LimitDataSharing(bool limit)
{
    calls_.push_back({"limit_data_sharing", {}, {}, {}, {}, limit});
}

void FakeAttributionSdk::TrackingOptIn()
{
    calls_.push_back({"tracking_opt_in", {}, {}, {}, {}, true});
}

AttributionSecrets AttributionSecrets::Load(const std::filesystem::path& dataFolder)
{
    AttributionSecrets secrets;
    const char* key = std::getenv("CRETAVALE_ATTRIBUTION_KEY");
    const char* secret = std::getenv("CRETAVALE_ATTRIBUTION_SECRET");
    // Both variables must be set and non-empty. If one is missing, the pair is looked for in the
    // file instead, so the two sources are never mixed.
    if (key && secret && *key && *secret)
    {
        secrets.apiKey = key;
        secrets.apiSecret = secret;
        return secrets;
    }
    auto path = dataFolder / FileName;
    // An empty folder would make the path relative to the working directory, so it is not
    // searched. A missing file is a normal case and logs nothing.
    if (dataFolder.empty() || !std::filesystem::exists(path))
        return secrets;
    std::string why;
    auto text = ReadWholeFile(path, 64 * 1024, &why);
    if (!text)
    {
        // `why` begins with the path, so the text reads "The attribution settings file <path> is
        // larger than 65536 bytes; running without a key".
        engine::Log::Error("The attribution settings file " + why + "; running without a key", "sdk");
        return secrets;
    }
    try
    {
        auto document = nlohmann::json::parse(*text);
        // A missing name gives an empty string; a value that is not a string, or a document that
        // is not an object, throws.
        secrets.apiKey = document.value("key", "");
        secrets.apiSecret = document.value("secret", "");
    }
    catch (const std::exception&)
    {
        // The parser's message could quote the file's content: say only that it is unusable.
        engine::Log::Error("The attribution settings file " + path.string() + " is unreadable; running without a key",
                           "sdk");
        // The key may already be set when reading the secret throws, as with {"key": "k",
        // "secret": 5}; the reset leaves both empty.
        secrets = {};
    }
    return secrets;
}

} // namespace sdk
