/*
 * Builds a lookup of vaults by their own ids and hands them out shared.
 */
#include "economy/income-vault/IncomeService.h"

#include <stdexcept>

namespace QuillGames::IncomeVault
{

std::shared_ptr<IncomeService> IncomeService::Create(std::vector<std::shared_ptr<IIncomeVault>> vaults)
{
    auto service = std::make_shared<IncomeService>();
    for (auto& vault : vaults)
    {
        // Null entries are skipped, so callers may pass vaults that were not created.
        if (!vault)
            continue;
        // Copied first, because the vault is moved in the next call and the error text still needs
        // the id.
        std::string id = vault->VaultId();
        if (!service->vaults.emplace(id, std::move(vault)).second)
            throw std::invalid_argument("Two income vaults have the id " + id);
    }
    return service;
}

bool IncomeService::TryGetVault(const std::string& vaultId, std::shared_ptr<IIncomeVault>& vault) const
{
    auto it = vaults.find(vaultId);
    // A miss also overwrites the caller's pointer with null.
    vault = it == vaults.end() ? nullptr : it->second;
    return vault != nullptr;
}

} // namespace QuillGames::IncomeVault
