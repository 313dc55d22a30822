#pragma once

#include "economy/credits/ICreditsConfigProvider.h"

namespace QuillGames::Persistence
{

// The package's own provider: the one CreditConfig asset under the resource path "CreditConfig", loaded once per
// process and kept.
class ResourcesCreditsConfigProvider final : public ICreditsConfigProvider
{
public:
    static constexpr const char* ResourcePath = "CreditConfig";
    static constexpr const char* NoConfigError =
        "Could not find any CreditConfig. Create a config asset at the resources folder.";
    static constexpr const char* SeveralConfigsError =
        "Multiple CreditConfig files found. Please remove exceeding configs.";

    // Throws std::runtime_error with NoConfigError or SeveralConfigsError.
    std::shared_ptr<const CreditConfig> GetCreditsConfig() override;

    // Forgets the kept asset (tests, a fresh start).
    static void Reset();

private:
    static inline std::shared_ptr<const CreditConfig> creditConfig;
};

} // namespace QuillGames::Persistence
