#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "museum/grid/MuseumSeams.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class IRandom;
} // namespace engine

namespace Cretavale::Museum
{

class VisitorsManager;

// A room's visitor settings (seconds, metres).
struct VisitorConfiguration
{
    engine::Vector2 spawnRate{4, 9};        // seconds between two spawns
    int maxVisitors = 4;                    // the cap is maxVisitors + maxVisitorsPerLevel x level
    int maxVisitorsPerLevel = 1;
    struct IntRange
    {
        int x, y;
    };
    IntRange fossilsToVisit{2, 5}; // spots in one tour, upper bound excluded
    engine::Vector2 moveSpeed{0.8f, 1.3f};
    engine::Vector2 lookSkeletonDuration{6, 14};
    float goalDistance = 0.6f;

    int GetTotalMaxVisitors(int level) const { return maxVisitors + maxVisitorsPerLevel * level; }
};

enum class VisitorState
{
    GOING_TO_SKELETON = 0,
    LOOKING_SKELETON = 1,
    LEAVING_MUSEUM = 2,
};

// A point a tour stops at: a dinosaur on its pedestal, or another point of interest.
struct VisitingSpot
{
    engine::Handle<engine::GameObject> transform; // gone (or off) when its object was taken away
    bool isPedestal = false;
    engine::Vector3 point{}; // a waypoint's position (waypoints have no object)
    std::vector<engine::Vector3> fossilCentres; // where the visitor looks on a skeleton
    float revealedRatio = 0;                    // revealed fossils / all fossils of the dinosaur

    bool Exists() const { return isPedestal ? static_cast<bool>(transform) && Active() : true; }
    bool Active() const;
    engine::Vector3 Position() const;
};

// What a room offers its visitors: its floor, entries, exits, points of interest, and the objects on it (every
// placed object blocks the floor; the dinosaurs are also the tours' stops).
struct VisitorRoom
{
    struct Exhibit
    {
        engine::GameObject* object = nullptr;
        engine::nav::NavObstacle footprint;
        bool isPedestal = false;
        std::vector<engine::Vector3> fossilCentres;
        float revealedRatio = 0;
    };
    float minX = 0, minZ = 0, maxX = 10, maxZ = 10;
    std::vector<engine::Vector3> spawnPoints, exits, waypoints;
    std::vector<Exhibit> exhibits;
};

// The loaded look of a visitor: its animation switches and where its head turns.
class VisitorModelController
{
public:
    void SetAnimationBool(const std::string& name, bool value) { bools[name] = value; }
    void SetAnimationTrigger(const std::string& name) { lastTrigger = name, ++triggers; }
    void SetHeadTarget(std::optional<engine::Vector3> headTarget) { target = headTarget; }

    std::map<std::string, bool> bools;
    std::string lastTrigger;
    int triggers = 0;
    std::optional<engine::Vector3> target;
    engine::Quaternion headRotation{};
};

// One person walking a tour of the room: to each spot, looks a while (a look animation partway), then on; after
// the last spot to an exit, where the manager takes them away. A spot taken away sends them on at once; a
// visitor who makes no headway for a while gives up the spot, and one who cannot reach an exit is taken away, so
// none stays stuck.
class Visitor final : public engine::Behaviour
{
public:
    static constexpr float StuckSeconds = 6;
    static constexpr float LeaveStuckSeconds = 12;
    static constexpr float ExitReachDistance = 1.0f;

    engine::GameObject* boostFxObject = nullptr;
    engine::GameObject* famousVisitorFxObject = nullptr;
    engine::GameObject* head = nullptr;
    VisitorModelController model;

    void SetParameters(float moveSpeed, std::vector<VisitingSpot> tour, engine::Vector2 lookDuration,
                       engine::Vector3 exitPoint, float goal, VisitorsManager* manager);
    void StartVisitor() { isStarted = true; }
    bool IsStarted() const { return isStarted; }
    void RefreshVisitorPoints(std::vector<VisitingSpot> tour);
    void TriggerExit();
    void SetBoostParticle();
    void SetFamousParticle();
    void Despawn();
    // One frame of the walk.
    void Tick(float deltaSeconds);

    VisitorState State() const { return state; }
    int Agent() const { return agent; }
    int SpotIndex() const { return pointsToVisitIndex; }
    const std::vector<VisitingSpot>& Tour() const { return pointsToVisit; }
    int SpotsLookedAt() const { return spotsLookedAt; }
    bool LookingAtBones() const { return lookingAtBones; }
    float LookPointDuration() const { return lookPointDuration; }
    bool LookAnimationScheduled() const { return !lookingAnimationPlayed; }

private:
    friend class VisitorsManager;
    void GoToExit();
    void NextSpot();
    void RandomizeTargetPosition();
    void PlayRandomLookAnimation();
    void LookAtRandomFossil();
    void ScheduleLookAnimation(float after);

    VisitorsManager* visitorsManager = nullptr;
    int agent = engine::nav::NavCrowd::InvalidAgent;
    std::vector<VisitingSpot> pointsToVisit;
    VisitorState state = VisitorState::GOING_TO_SKELETON;
    engine::Vector3 exit{};
    int pointsToVisitIndex = 0;
    float lookPointDuration = 8;
    float visualizationTime = 0;
    float goalDistance = 0.6f;
    engine::Vector3 randomPositionModifier{};
    engine::Vector3 requestedGoal{}; // the point last asked of the crowd
    bool isStarted = false;
    bool lookingAnimationPlayed = true;
    float lookingAnimationStartTime = 0;
    bool lookingAtBones = false;
    float fossilLookTimer = 0;
    float lookAtBonesDelay = -1;
    // Headway: the best remaining distance to the current goal and how long since it last improved.
    float bestRemaining = 1e9f;
    float sinceProgress = 0;
    int spotsLookedAt = 0;
};

// The visitors of the room on show: spawns them up to the cap, walks them with the room's navigation mesh (built
// from its floor minus what stands on it, rebuilt whenever an object is placed, moved or taken away), and takes
// them away at the exits. Registered as IMuseumVisitorSlots while it lives, so the grid tells it when the
// dinosaurs change.
class VisitorsManager final : public engine::Behaviour, public IMuseumVisitorSlots
{
public:
    static constexpr int MaxAgents = 128;
    static constexpr int MaxStopRemovals = 102;

    VisitorConfiguration visitorConfiguration;
    engine::GameObject* gridObjectsRoot = nullptr; // parent of the visitors
    // The room on show; read at each refresh.
    std::function<VisitorRoom()> roomSource;
    std::function<int()> playerLevel;
    std::shared_ptr<engine::IRandom> random; // the shared source when unset

    void StartVisitors(bool isNewRoom);
    void StopVisitors();
    bool IsActive() const { return active; }
    void RefreshSlots();
    void RefreshNavMesh();
    void RefreshDinoSlots() override { RefreshSlots(); }
    std::vector<Visitor*> AddVisitor(int total);
    void RemoveVisitors(int total);
    void RemoveVisitor(Visitor* visitor);
    std::vector<VisitingSpot> GenerateVisitingSpots();
    int GetTotalMaxVisitors() const;

    // One frame: spawns, walks, removals. Runs from Update; tests call it with their own time step.
    void Tick(float deltaSeconds);

    const std::vector<Visitor*>& Visitors() const { return visitors; }
    engine::nav::NavMeshSurface& Surface() { return surface; }
    engine::nav::NavCrowd& Crowd() { return *crowd; }
    int Spawned() const { return spawned; }
    int Left() const { return left; }
    int GivenUp() const { return givenUp; }

    float RandomRange(engine::Vector2 range);
    int RandomIndex(int count);
    float RandomValue();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class Visitor;
    Visitor* StartNewVisitor(bool spawnAtRandomPosition);
    Visitor* TakeFromPool();
    void ReleaseToPool(Visitor* visitor);
    void SpawnInitialVisitors();
    engine::IRandom& Rng();

    engine::nav::NavMeshSurface surface;
    std::unique_ptr<engine::nav::NavCrowd> crowd;
    VisitorRoom room;
    std::vector<VisitingSpot> museumVisitorPoints;
    std::vector<Visitor*> visitors;
    std::vector<engine::Handle<Visitor>> pool;
    bool active = false;
    float spawnWait = 0;
    float refreshWait = -1;
    int spawned = 0;
    int left = 0;
    int givenUp = 0;
};

} // namespace Cretavale::Museum
