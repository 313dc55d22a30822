// Fuzz target for the balance data. Any input given as the remote value of every override key (over the shipped
// files) never stops the game: each set loads, each override that does not fit keeps the shipped value, and
// every digsite and dinosaur reads. The same input as one of the shipped files (the one its length picks) loads
// or stops the start with a BalanceFileError, never anything else.

#include "FuzzTempFolder.h"
#include "balance/GameBalanceManager.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/ServiceContainer.h"
#include "sdk/common/JsonDepth.h"
#include "services/remote-config/IRemoteConfig.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
using namespace Cretavale;

// Every key has the one remote text; no local defaults. As the remote configuration platform does, a text nested
// too deeply for any record is refused as it arrives.
class OneTextRemoteConfig final : public QuillGames::IRemoteConfig
{
public:
    explicit OneTextRemoteConfig(std::string text) : text_(sdk::JsonTooDeep(text) ? std::string() : std::move(text)) {}
    engine::SubscriptionId AddFinishedInitialization(std::function<void()>) override { return 1; }
    void RemoveFinishedInitialization(engine::SubscriptionId) override {}
    engine::Task<bool> Initialized() const override { return engine::Task<bool>::FromResult(true); }
    using IRemoteConfig::GetValue;
    std::string GetValue(const std::string&) override { return text_; }
    std::string GetRemoteValue(const std::string&) override { return text_; }
    std::string GetDefaultValue(const std::string&) override { return {}; }

protected:
    // As the game's remote configuration reads a record: a text that does not read gives nothing.
    void ReadTyped(const std::string&, const std::function<void(const nlohmann::json&)>& read) override
    {
        if (text_.empty())
            return;
        try
        {
            read(nlohmann::json::parse(text_));
        }
        catch (const std::exception&)
        {
        }
    }

private:
    std::string text_;
};

const char* const Files[] = {GameBalanceManager::DigsiteFile, GameBalanceManager::DinossaursFile,
                             GameBalanceManager::ConstantsFile, GameBalanceManager::StoreFile};

// A copy of the shipped assets' balance folder, one of its files replaced per input.
const std::filesystem::path& Shipped()
{
    static const fuzz_support::TempFolder folder("fuzz-balance");
    static const std::filesystem::path root = []
    {
        engine::Log::SetConsoleEnabled(false); // every refused value is an error line
        auto made = folder.Path();
        std::filesystem::create_directories(made / GameBalanceManager::Folder);
        for (const char* file : Files)
            std::filesystem::copy_file(std::filesystem::path(CRETAVALE_ASSETS_DIR) / GameBalanceManager::Folder / file,
                                       made / GameBalanceManager::Folder / file,
                                       std::filesystem::copy_options::overwrite_existing);
        return made;
    }();
    return root;
}

void ReadEverything()
{
    const auto digsites = GameBalanceManager::Digsites().size();
    for (int id = -1; id <= static_cast<int>(digsites); ++id)
        (void)GameBalanceManager::GetDigsite(id);
    std::vector<std::string> names;
    for (const auto& [name, record] : GameBalanceManager::DinossaurBalanceData())
        names.push_back(name);
    for (const auto& name : names)
        if (!GameBalanceManager::GetDinossaur(name))
            std::abort();
    auto constants = GameBalanceManager::GameConstants();
    (void)constants.FossilRarityMultiplier(0, 1.0f);
    (void)constants.MuseumUnlockCost(0, 0);
    (void)GameBalanceManager::Store().SoftCurrencyPackCount();
    (void)GameBalanceManager::DecorationsBalance();
}

void AsRemoteValue(const std::string& text)
{
    engine::AssetPaths::SetRoot(CRETAVALE_ASSETS_DIR);
    ServiceLocator::ServiceContainer services;
    ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(std::make_shared<OneTextRemoteConfig>(text));
    GameBalanceManager::LoadAtStart();
    ReadEverything();
}

void AsShippedFile(const std::string& text)
{
    const auto& root = Shipped();
    const char* file = Files[text.size() % std::size(Files)];
    const auto path = root / GameBalanceManager::Folder / file;
    const auto original = *engine::FileSystem::ReadFile(std::filesystem::path(CRETAVALE_ASSETS_DIR) /
                                                        GameBalanceManager::Folder / file);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    engine::AssetPaths::SetRoot(root.string());
    {
        ServiceLocator::ServiceContainer services;
        ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(std::make_shared<OneTextRemoteConfig>(""));
        try
        {
            GameBalanceManager::LoadAtStart();
            ReadEverything();
        }
        catch (const BalanceFileError&)
        {
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << original;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)Shipped();
    std::string text(reinterpret_cast<const char*>(data), size);
    AsRemoteValue(text);
    AsShippedFile(text);
    return 0;
}
