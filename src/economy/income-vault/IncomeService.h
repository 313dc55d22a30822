#pragma once

#include "economy/income-vault/IIncomeVault.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace QuillGames::IncomeVault
{

// The vaults by id.
class IncomeService
{
public:
    // Throws std::invalid_argument when two vaults share an id.
    static std::shared_ptr<IncomeService> Create(std::vector<std::shared_ptr<IIncomeVault>> vaults);

    bool TryGetVault(const std::string& vaultId, std::shared_ptr<IIncomeVault>& vault) const;

private:
    std::unordered_map<std::string, std::shared_ptr<IIncomeVault>> vaults;
};

} // namespace QuillGames::IncomeVault
