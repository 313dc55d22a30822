#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace sdk
{

class JsonLinesFile;

using AttributionValue = std::variant<std::string, double>;
using AttributionValues = std::map<std::string, AttributionValue>;

struct AttributionConfig
{
    std::string apiKey;
    std::string apiSecret;
    bool initializeOnAwake = false;
    bool enableLogging = false;
};

struct AdRevenueRecord
{
    std::string network;
    std::string currency;
    double amount = 0;
    std::string placementId;
    std::string adUnitId;
};

// Attribution analytics.
class IAttributionSdk
{
public:
    virtual ~IAttributionSdk() = default;
    virtual void Configure(const AttributionConfig& config) = 0;
    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;
    virtual void SetCustomUserId(const std::string& userId) = 0;
    virtual void CustomEvent(const std::string& name, const AttributionValues& values) = 0;
    virtual void Event(const std::string& name, const std::vector<AttributionValues>& arguments) = 0;
    virtual void AdRevenue(const AdRevenueRecord& record) = 0;
    virtual void LimitDataSharing(bool limit) = 0;
    virtual void TrackingOptIn() = 0;
};

// Desktop: JSON lines in the data folder's "attribution_events.jsonl". The key and secret are never written;
// the file only says whether a key was given.
class LocalAttributionSdk final : public IAttributionSdk
{
public:
    static constexpr const char* FileName = "attribution_events.jsonl";

    explicit LocalAttributionSdk(const std::filesystem::path& dataFolder);
    ~LocalAttributionSdk() override;
    void Configure(const AttributionConfig& config) override;
    void Start() override;
    bool IsStarted() const override;
    void SetCustomUserId(const std::string& userId) override;
    void CustomEvent(const std::string& name, const AttributionValues& values) override;
    void Event(const std::string& name, const std::vector<AttributionValues>& arguments) override;
    void AdRevenue(const AdRevenueRecord& record) override;
    void LimitDataSharing(bool limit) override;
    void TrackingOptIn() override;

private:
    mutable std::mutex mutex_;
    std::unique_ptr<JsonLinesFile> file_;
    bool started_ = false;
    bool hasKey_ = false;
    std::string userId_;
};

// Records every call in order, the configuration included (tests use dummy keys).
class FakeAttributionSdk final : public IAttributionSdk
{
public:
    struct Call
    {
        std::string kind; // configure, start, user_id, custom_event, event, ad_revenue, limit_data_sharing,
                          // tracking_opt_in
        std::string name;
        AttributionValues values;
        std::vector<AttributionValues> arguments;
        AdRevenueRecord revenue;
        bool flag = false;
    };

    void Configure(const AttributionConfig& config) override;
    void Start() override;
    bool IsStarted() const override { return started_; }
    void SetCustomUserId(const std::string& userId) override;
    void CustomEvent(const std::string& name, const AttributionValues& values) override;
    void Event(const std::string& name, const std::vector<AttributionValues>& arguments) override;
    void AdRevenue(const AdRevenueRecord& record) override;
    void LimitDataSharing(bool limit) override;
    void TrackingOptIn() override;

    const std::vector<Call>& Calls() const { return calls_; }
    const AttributionConfig& Config() const { return config_; }
    const std::string& CustomUserId() const { return userId_; }

private:
    std::vector<Call> calls_;
    AttributionConfig config_;
    bool started_ = false;
    std::string userId_;
};

// The attribution key and secret: from CRETAVALE_ATTRIBUTION_KEY / CRETAVALE_ATTRIBUTION_SECRET, or else from
// the untracked file "attribution_secrets.json" ({"key": "...", "secret": "..."}) in the data folder. Empty by
// default, which runs against the local stand-in. Never log them.
struct AttributionSecrets
{
    static constexpr const char* FileName = "attribution_secrets.json";

    std::string apiKey;
    std::string apiSecret;

    static AttributionSecrets Load(const std::filesystem::path& dataFolder);
};

} // namespace sdk
