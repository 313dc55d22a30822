#pragma once

#include "framework/logging/PackageLogTags.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames
{

// One tag's switches; every level is on unless the configuration turns it off.
class ILoggerActiveTag
{
public:
    virtual ~ILoggerActiveTag() = default;
    virtual std::string TagName() const = 0;

    bool IsLogActive = true;
    bool IsWarningLogActive = true;
    bool IsErrorLogActive = true;
    bool IsExceptionLogActive = true;
};

class PackagesActiveTag final : public ILoggerActiveTag
{
public:
    PackagesActiveTag() = default;
    explicit PackagesActiveTag(PackageLogTags tag) : Tag(tag) {}
    std::string TagName() const override { return ToString(Tag); }

    PackageLogTags Tag = PackageLogTags::Ads;
};

class GameActiveTag final : public ILoggerActiveTag
{
public:
    GameActiveTag() = default;
    explicit GameActiveTag(std::string tag) : Tag(std::move(tag)) {}
    std::string TagName() const override { return Tag; }

    std::string Tag;
};

// The configuration asset "LoggerConfigProd".
struct LoggerConfig
{
    static constexpr std::string_view AssetTypeName = "LoggerConfig";
    static constexpr std::string_view AssetTypeFullName = "QuillGames.LoggerConfig";

    std::vector<PackagesActiveTag> PackagesActiveTags;
    std::vector<GameActiveTag> GameActiveTags;
};

// A package tag is stored as its member name or its number.
void from_json(const nlohmann::json& json, PackagesActiveTag& value);
void from_json(const nlohmann::json& json, GameActiveTag& value);
void from_json(const nlohmann::json& json, LoggerConfig& value);

} // namespace QuillGames
