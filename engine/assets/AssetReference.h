#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine
{

namespace detail
{
struct OperationBase;
}

// A configured pointer to an addressable asset: its id (address or guid) and an optional sub-object (one
// sprite inside an atlas). Copies are the same reference and share its one outstanding load; a caller that
// loads the same configured reference more than once loads through a Clone().
class AssetReference
{
public:
    AssetReference() = default;
    explicit AssetReference(std::string assetGuid, std::string subObjectName = {})
        : assetGuid_(std::move(assetGuid)), subObjectName_(std::move(subObjectName))
    {
    }

    // A new reference to the same asset, without the load.
    AssetReference Clone() const { return AssetReference(assetGuid_, subObjectName_); }

    const std::string& AssetGUID() const { return assetGuid_; }
    const std::string& SubObjectName() const { return subObjectName_; }
    void SetSubObjectName(std::string name) { subObjectName_ = std::move(name); }
    const std::string& RuntimeKey() const { return assetGuid_; }
    bool RuntimeKeyIsValid() const { return !assetGuid_.empty(); }
    // A load through this reference is outstanding (not yet released).
    bool IsValid() const;

    // Set by Addressables when a load through this reference starts.
    std::shared_ptr<detail::OperationBase>& Operation() { return slot_->operation; }
    const std::shared_ptr<detail::OperationBase>& Operation() const { return slot_->operation; }

private:
    struct Slot
    {
        std::shared_ptr<detail::OperationBase> operation;
    };
    std::string assetGuid_;
    std::string subObjectName_;
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

// {"m_AssetGUID": "...", "m_SubObjectName": "..."} as configuration assets store it; a plain string is the id.
void from_json(const nlohmann::json& json, AssetReference& value);
void to_json(nlohmann::json& json, const AssetReference& value);

} // namespace engine
