#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine
{

namespace detail
{
struct OperationBase;
}

// A configured pointer to an addressable asset: its id (address or guid) and an optional sub-object (one
// sprite inside an atlas). It allows one outstanding load; copying gives a fresh reference to the same asset
// without the load, which is what a caller that loads the same configured reference twice needs.
class AssetReference
{
public:
    AssetReference() = default;
    explicit AssetReference(std::string assetGuid, std::string subObjectName = {})
        : assetGuid_(std::move(assetGuid)), subObjectName_(std::move(subObjectName))
    {
    }
    AssetReference(const AssetReference& other) : assetGuid_(other.assetGuid_), subObjectName_(other.subObjectName_)
    {
    }
    AssetReference& operator=(const AssetReference& other)
    {
        assetGuid_ = other.assetGuid_;
        subObjectName_ = other.subObjectName_;
        operation_.reset();
        return *this;
    }
    AssetReference(AssetReference&&) = default;
    AssetReference& operator=(AssetReference&&) = default;

    const std::string& AssetGUID() const { return assetGuid_; }
    const std::string& SubObjectName() const { return subObjectName_; }
    void SetSubObjectName(std::string name) { subObjectName_ = std::move(name); }
    const std::string& RuntimeKey() const { return assetGuid_; }
    bool RuntimeKeyIsValid() const { return !assetGuid_.empty(); }
    // A load through this reference is outstanding (not yet released).
    bool IsValid() const;

    // Set by Addressables when a load through this reference starts.
    std::shared_ptr<detail::OperationBase>& Operation() { return operation_; }
    const std::shared_ptr<detail::OperationBase>& Operation() const { return operation_; }

private:
    std::string assetGuid_;
    std::string subObjectName_;
    std::shared_ptr<detail::OperationBase> operation_;
};

// {"m_AssetGUID": "...", "m_SubObjectName": "..."} as configuration assets store it; a plain string is the id.
void from_json(const nlohmann::json& json, AssetReference& value);
void to_json(nlohmann::json& json, const AssetReference& value);

} // namespace engine
