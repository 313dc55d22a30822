/*
 * Draws a day's quests at random while avoiding repeated tags and recently picked quests. The
 * picker takes its candidates from the quest service and asks the cooldown save which of them are
 * resting; each pick then shortens the other cooldowns and starts its own. Cooldowns are therefore
 * measured in picks, not in time. The save answers from a cache loaded once at the start and
 * passes changes on to the database.
 */
#include "progression/quests/OnePerCategoryQuestPicker.h"

#include "database/IDatabaseProvider.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <set>

namespace Cretavale::DailyQuest
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::IDatabaseProvider;
using QuillGames::Quests::IQuest;
using QuillGames::Quests::QuestPtr;

engine::Task<std::shared_ptr<QuestCooldownSave>>
QuestCooldownSave::AsyncInit(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<IDatabase> database = databaseProvider->GetDatabase(false);
    // The provider is let go before the wait, so the suspended coroutine does not keep it alive.
    databaseProvider.reset();
    std::vector<QuestCooldownSaveDao> rows = co_await database->GetTable<QuestCooldownSaveDao>();
    co_return std::make_shared<QuestCooldownSave>(std::move(database), std::move(rows));
}

QuestCooldownSave::QuestCooldownSave(std::shared_ptr<IDatabase> database, std::vector<QuestCooldownSaveDao> rows)
    : database_(std::move(database))
{
    for (auto& row : rows)
        saveDataCache_[row.QuestId] = std::move(row);
}

// The result says whether the quest has an entry, not whether its counter is above zero; without
// one the counter is set to 0.
bool QuestCooldownSave::TryGetQuestCooldownCounter(const std::string& questId, float& cooldownCounter) const
{
    auto it = saveDataCache_.find(questId);
    cooldownCounter = it == saveDataCache_.end() ? 0.0f : it->second.CooldownCounter;
    return it != saveDataCache_.end();
}

// Entries that reach zero leave both the cache and the database, and the rest are written back
// with their new counter. Reducing by 1 ends a counter of 1 and turns 2.5 into 1.5. Without a
// database only the cache changes.
void QuestCooldownSave::ReduceAllQuestsCooldown(float amount)
{
    std::vector<QuestCooldownSaveDao> ended;
    std::vector<QuestCooldownSaveDao> kept;
    for (auto it = saveDataCache_.begin(); it != saveDataCache_.end();)
    {
        it->second.CooldownCounter -= amount;
        if (it->second.CooldownCounter <= 0)
        {
            ended.push_back(it->second);
            it = saveDataCache_.erase(it);
        }
        else
        {
            kept.push_back(it->second);
            ++it;
        }
    }
    if (!database_)
        return;
    if (!ended.empty())
        database_->DeleteDataAsync(std::move(ended));
    if (!kept.empty())
        database_->InsertDataAsync(std::move(kept));
}

// A quest already resting starts over with its full cooldown. One with a cooldown of 0 gets an
// entry too, which the next reduction removes.
void QuestCooldownSave::AddQuestToCooldown(const IQuest& quest)
{
    QuestCooldownSaveDao row{quest.Id(), quest.RepetitionCooldown()};
    saveDataCache_[row.QuestId] = row;
    if (database_)
        database_->InsertDataAsync(std::move(row));
}

void QuestCooldownSave::AddQuestsToCooldown(const std::vector<QuestPtr>& quests)
{
    for (const auto& quest : quests)
        AddQuestToCooldown(*quest);
}

engine::Task<std::shared_ptr<OnePerCategoryQuestPicker>>
OnePerCategoryQuestPicker::Create(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<QuestCooldownSave> save = co_await QuestCooldownSave::AsyncInit(std::move(databaseProvider));
    co_return std::make_shared<OnePerCategoryQuestPicker>(std::move(save));
}

OnePerCategoryQuestPicker::OnePerCategoryQuestPicker(std::shared_ptr<QuestCooldownSave> cooldownSave)
    : cooldownSave_(std::move(cooldownSave))
{
}

bool OnePerCategoryQuestPicker::IsOnCooldown(const IQuest& quest) const
{
    float counter = 0;
    return cooldownSave_ && cooldownSave_->TryGetQuestCooldownCounter(quest.Id(), counter);
}

// May return fewer quests than asked for, and none when the quest service is gone. The loop ends
// because each turn removes a pool entry, apart from the single refill: asked for 3 with two
// quests available, it returns two.
std::vector<QuestPtr> OnePerCategoryQuestPicker::PickQuests(int amount)
{
    std::vector<QuestPtr> picked;
    auto service = service_.lock();
    if (amount <= 0 || !service)
        return picked;
    // A copy, so that erasing candidates leaves the service's own list as it is.
    std::vector<QuestPtr> pool = service->AllAvailableQuests();
    std::set<std::string> pickedTags;
    bool relaxed = false;
    bool ignoreCooldowns = false;
    auto sharesTag = [&pickedTags](const IQuest& quest)
    {
        return std::any_of(quest.Tags().begin(), quest.Tags().end(),
                           [&pickedTags](const std::string& tag) { return pickedTags.count(tag) != 0; });
    };
    auto wasPicked = [&picked](const QuestPtr& quest)
    { return std::find(picked.begin(), picked.end(), quest) != picked.end(); };

    while (static_cast<int>(picked.size()) < amount)
    {
        if (pool.empty())
        {
            if (ignoreCooldowns)
                break;
            // Too few quests off cooldown: the rest come from the quests not picked yet, cooldowns aside.
            ignoreCooldowns = true;
            for (const auto& quest : service->AllAvailableQuests())
                if (!wasPicked(quest))
                    pool.push_back(quest);
            engine::Log::Warning("Too few quests are off cooldown; " + std::to_string(pool.size()) +
                                     " are drawn regardless of it",
                                 "DailyQuestService");
            continue;
        }
        const int index = engine::Random::Shared().Range(0, static_cast<int32_t>(pool.size()));
        QuestPtr drawn = pool[static_cast<size_t>(index)];
        // The wasPicked test is needed because a quest chosen in place of the drawn one stays in
        // the pool and can be drawn later.
        if ((!ignoreCooldowns && IsOnCooldown(*drawn)) || wasPicked(drawn))
        {
            pool.erase(pool.begin() + index);
            continue;
        }
        QuestPtr chosen = drawn;
        if (!relaxed && sharesTag(*drawn))
        {
            // A drawn quest that shares a tag gives way to the first one in pool order that shares
            // none and may be picked. If there is none, the tag rule is dropped for the rest of
            // this call, including the pass that ignores cooldowns.
            auto other = std::find_if(pool.begin(), pool.end(),
                                      [&](const QuestPtr& quest)
                                      {
                                          return !sharesTag(*quest) && !wasPicked(quest) &&
                                                 (ignoreCooldowns || !IsOnCooldown(*quest));
                                      });
            if (other != pool.end())
                chosen = *other;
            else
                relaxed = true;
        }
        picked.push_back(chosen);
        pickedTags.insert(chosen->Tags().begin(), chosen->Tags().end());
        if (cooldownSave_)
        {
            // Reduced before the new entry is added, so the chosen quest starts with its full
            // value: a cooldown of 3 ends at the third pick after this one.
            cooldownSave_->ReduceAllQuestsCooldown(1);
            cooldownSave_->AddQuestToCooldown(*chosen);
        }
        pool.erase(pool.begin() + index);
    }
    return picked;
}

} // namespace Cretavale::DailyQuest
