#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Cretavale::AmberSystem
{

// What the amber rewards read and change of the dinosaur collection: DNA, poses and currency. The game's
// (GameAmberCollection) reaches the DNA research, the pose service and the credits through the service locator.
class IAmberCollection
{
public:
    virtual ~IAmberCollection() = default;

    virtual bool IsPoseFeatureAvailable(int32_t dinoId) const = 0;
    // The poses amber may give, in catalogue order: every pose but the default one and the one the pose-feature
    // upgrade gives.
    virtual std::vector<std::string> GetPoseCandidates(int32_t dinoId) const = 0;
    virtual bool IsPoseAcquired(const std::string& poseId) const = 0;
    virtual int GetPoseAcquisitionProgress(const std::string& poseId) const = 0;
    // The parts that acquire the pose; nothing when parts never acquire it.
    virtual std::optional<int> GetPosePartsRequired(int32_t dinoId, const std::string& poseId) const = 0;
    virtual int GetCurrentDna(int32_t dinoId) const = 0;
    virtual int GetMaxDna(int32_t dinoId) const = 0;

    virtual void AddDna(int32_t dinoId, int amount) = 0;
    virtual void AddPoseAcquisitionProgress(int32_t dinoId, const std::string& poseId, int parts) = 0;
    virtual void AddCredits(const std::string& currencyId, int amount, const std::string& placement) = 0;

    // Texts for the popup and analytics.
    virtual std::string DinoName(int32_t dinoId) const = 0;
    virtual std::string DinoDisplayName(int32_t dinoId) const = 0;
    virtual std::string PoseDisplayName(int32_t dinoId, const std::string& poseId) const = 0;
};

class GameAmberCollection final : public IAmberCollection
{
public:
    bool IsPoseFeatureAvailable(int32_t dinoId) const override;
    std::vector<std::string> GetPoseCandidates(int32_t dinoId) const override;
    bool IsPoseAcquired(const std::string& poseId) const override;
    int GetPoseAcquisitionProgress(const std::string& poseId) const override;
    std::optional<int> GetPosePartsRequired(int32_t dinoId, const std::string& poseId) const override;
    int GetCurrentDna(int32_t dinoId) const override;
    int GetMaxDna(int32_t dinoId) const override;
    void AddDna(int32_t dinoId, int amount) override;
    void AddPoseAcquisitionProgress(int32_t dinoId, const std::string& poseId, int parts) override;
    void AddCredits(const std::string& currencyId, int amount, const std::string& placement) override;
    std::string DinoName(int32_t dinoId) const override;
    std::string DinoDisplayName(int32_t dinoId) const override;
    std::string PoseDisplayName(int32_t dinoId, const std::string& poseId) const override;
};

} // namespace Cretavale::AmberSystem
