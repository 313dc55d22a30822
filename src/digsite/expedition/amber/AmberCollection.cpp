/*
 * Answers the amber code's questions about poses, DNA and names, and pays out its rewards, by
 * passing each call to the pose, research, credits or localization service or to the dinosaur
 * catalogue. It holds no state of its own. A missing service or an unknown id gives a neutral
 * answer such as false, zero or the id itself, so callers need no checks of their own.
 */
#include "digsite/expedition/amber/AmberCollection.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/cosmetics/PoseService.h"
#include "collection/research/DnaResearchService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"

namespace Cretavale::AmberSystem
{

using ServiceLocator::GameServices;

namespace
{
// Fetched at each call and not kept, so a service registered or replaced later is picked up.
std::shared_ptr<Cosmetics::PoseService> Poses()
{
    return GameServices::GetService<Cosmetics::PoseService>();
}

std::shared_ptr<Research::DnaResearchService> Research()
{
    return GameServices::GetService<Research::DnaResearchService>();
}
} // namespace

bool GameAmberCollection::IsPoseFeatureAvailable(int32_t dinoId) const
{
    auto poses = Poses();
    return poses && poses->IsPoseFeatureAvailable(dinoId);
}

// Lists the poses amber can give, in the catalogue's order: neither a default pose nor the one
// that comes with unlocking the pose feature. Poses already acquired stay in the list;
// IsPoseAcquired tells them apart.
std::vector<std::string> GameAmberCollection::GetPoseCandidates(int32_t dinoId) const
{
    auto poses = Poses();
    auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId);
    if (!poses || !dino)
        return {};
    std::string upgradePose;
    // A failed lookup of the upgrade pose is logged as a warning and does not stop the list from
    // being built.
    try
    {
        upgradePose = poses->GetDinoPoseWhenUnlockPoseFeature(dinoId);
    }
    catch (const std::exception& error)
    {
        engine::Log::Warning(std::string("[GameAmberCollection] ") + error.what(), "amber");
    }
    std::vector<std::string> candidates;
    for (const auto& pose : dino->poseConfigs)
        if (!pose.isDefault && pose.poseId != upgradePose)
            candidates.push_back(pose.poseId);
    return candidates;
}

bool GameAmberCollection::IsPoseAcquired(const std::string& poseId) const
{
    auto poses = Poses();
    return poses && poses->IsPoseAcquired(poseId);
}

int GameAmberCollection::GetPoseAcquisitionProgress(const std::string& poseId) const
{
    auto poses = Poses();
    return poses ? poses->GetPoseAcquisitionProgress(poseId) : 0;
}

// Nothing means the number is not known, which a plain 0 could not tell from a pose that needs no
// parts.
std::optional<int> GameAmberCollection::GetPosePartsRequired(int32_t dinoId, const std::string& poseId) const
{
    auto poses = Poses();
    int required = 0;
    if (poses && poses->TryGetPartsNeededToAcquireCosmetic(dinoId, poseId, required))
        return required;
    return std::nullopt;
}

int GameAmberCollection::GetCurrentDna(int32_t dinoId) const
{
    auto research = Research();
    return research ? research->GetCurrentDna(dinoId) : 0;
}

// Also 0 without the research service, so a caller must not divide by it unchecked.
int GameAmberCollection::GetMaxDna(int32_t dinoId) const
{
    auto research = Research();
    return research ? research->GetMaxDna(dinoId) : 0;
}

void GameAmberCollection::AddDna(int32_t dinoId, int amount)
{
    if (auto research = Research())
        research->AddDna(dinoId, amount);
}

void GameAmberCollection::AddPoseAcquisitionProgress(int32_t dinoId, const std::string& poseId, int parts)
{
    if (auto poses = Poses())
        poses->AddPoseAcquisitionProgress(dinoId, poseId, parts);
}

void GameAmberCollection::AddCredits(const std::string& currencyId, int amount, const std::string& placement)
{
    if (auto credits = GameServices::GetService<CreditsService>())
        credits->AddCredits(currencyId, amount, placement);
    else
        engine::Log::Error("[GameAmberCollection] There is no credits service for the amber's currency", "amber");
}

// The catalogue's own name, not translated; an unknown dinosaur gives its id as text.
std::string GameAmberCollection::DinoName(int32_t dinoId) const
{
    auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId);
    return dino ? dino->dinossaurName : std::to_string(dinoId);
}

// Falls back step by step: the localized text, then the catalogue's name when the service or the
// text is missing, then the id when the dinosaur is unknown.
std::string GameAmberCollection::DinoDisplayName(int32_t dinoId) const
{
    auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId);
    if (!dino)
        return std::to_string(dinoId);
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = localization ? localization->Get(dino->nameString) : std::nullopt;
    return text ? *text : dino->dinossaurName;
}

std::string GameAmberCollection::PoseDisplayName(int32_t dinoId, const std::string& poseId) const
{
    auto dino = Catalogue::DinossaurFossilManager::Instance()->FindDino(dinoId);
    // The pose is looked up within its dinosaur, so a pose id paired with another dinosaur's id
    // comes back as the bare id.
    const auto* pose = dino ? dino->FindPose(poseId) : nullptr;
    if (!pose)
        return poseId;
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    auto text = localization ? localization->Get(pose->poseNameString) : std::nullopt;
    return text ? *text : poseId;
}

} // namespace Cretavale::AmberSystem
