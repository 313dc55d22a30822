/*
 * Builds the key-value store as one start step: the provider is looked up, the table is read to
 * its end, and then the store is registered, so a failed read registers nothing.
 */
#include "persistent-data/PersistentDataStart.h"

#include "framework/GameServices.h"
#include "persistent-data/PersistentData.h"

#include <stdexcept>

namespace QuillGames::Persistence
{

engine::Task<void> StartPersistentData()
{
    auto provider = ServiceLocator::GameServices::GetService<Database::IDatabaseProvider>();
    if (!provider)
        throw std::logic_error("the key-value store needs the database provider, and none is registered");
    auto store = co_await PersistentData::Create(std::move(provider));
    PersistentData::Register(std::move(store));
}

} // namespace QuillGames::Persistence
