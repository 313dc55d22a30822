/*
 * Returns the database's own task for the table, without awaiting it.
 */
#include "ads/AdsDAO.h"

namespace QuillGames::MaxMediator
{

engine::Task<std::vector<AdsDAO>> AdsDAO::GetData(std::shared_ptr<Database::IDatabase> database)
{
    return database->GetTable<AdsDAO>();
}

} // namespace QuillGames::MaxMediator
