/*
 * Simulates the museum's visitors: a manager spawns, pools and removes them, and each visitor runs
 * a small state machine of walking to a spot, looking at it and finally leaving. The manager's
 * Tick moves the shared nav crowd first, then ticks each visitor, who reads its position and path
 * from that crowd. Tours are drawn from a snapshot of the room, which RefreshSlots takes again and
 * hands to started visitors. StartVisitors has to run before anything spawns, since the other
 * entry points do nothing while the manager is inactive.
 */
#include "museum/visitors/Visitors.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"

#include <algorithm>
#include <cmath>

namespace Cretavale::Museum
{

using engine::Vector3;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "visitors";
constexpr float SpawnRetrySeconds = 2;
// StartVisitors refreshes the slots at once; Tick does it a second time after this delay.
constexpr float FirstRefreshSeconds = 0.1f;

float Clamp01(float v)
{
    return std::max(0.0f, std::min(1.0f, v));
}

// Distance on the floor plane; height is ignored, so a raised pivot does not make a visitor seem
// farther away.
float Flat(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// A turn about the vertical axis that faces `direction`.
engine::Quaternion FacingRotation(Vector3 direction)
{
    // Yaw is measured from +z: direction (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90. The
    // factor turns radians into degrees.
    const float yaw = std::atan2(direction.x, direction.z) * 57.2957795f;
    return engine::Quaternion::Euler(0, yaw, 0);
}
} // namespace

bool VisitingSpot::Active() const
{
    engine::GameObject* object = transform.Get();
    return object && object->activeInHierarchy() && !object->IsPendingDestroy();
}

Vector3 VisitingSpot::Position() const
{
    engine::GameObject* object = transform.Get();
    // A pedestal is read live, so a spot follows a dinosaur that is moved. A waypoint, or a
    // pedestal whose object is gone, gives the stored point.
    return isPedestal && object ? object->transform().position() : point;
}

// ---- Visitor ----

void Visitor::SetParameters(float moveSpeed, std::vector<VisitingSpot> tour, engine::Vector2 lookDuration,
                            Vector3 exitPoint, float goal, VisitorsManager* manager)
{
    // Resets a new or reused visitor for a fresh tour. The agent must already be set, because the
    // speed is passed to the crowd under its id, and the manager must be stored before
    // RandomizeTargetPosition draws from it.
    visitorsManager = manager;
    pointsToVisit = std::move(tour);
    pointsToVisitIndex = 0;
    // Drawn once, so this visitor stays equally long at each spot of the tour.
    lookPointDuration = manager->RandomRange(lookDuration);
    exit = exitPoint;
    goalDistance = goal;
    state = VisitorState::GOING_TO_SKELETON;
    visualizationTime = 0;
    // True means that no look animation is waiting; ScheduleLookAnimation clears it on arrival
    // when the stay is long enough.
    lookingAnimationPlayed = true;
    lookingAtBones = false;
    spotsLookedAt = 0;
    // Larger than a real path length, so the first distance measured counts as headway and
    // restarts the stuck timer.
    bestRemaining = 1e9f;
    sinceProgress = 0;
    lookAtBonesDelay = -1;
    model = {};
    if (boostFxObject)
        boostFxObject->SetActive(false);
    if (famousVisitorFxObject)
        famousVisitorFxObject->SetActive(false);
    manager->Crowd().SetMaxSpeed(agent, moveSpeed);
    RandomizeTargetPosition();
    // Walking with a look around now and then.
    if (manager->RandomValue() < 0.4f)
        model.SetAnimationBool("anim-additive1", true);
}

void Visitor::RefreshVisitorPoints(std::vector<VisitingSpot> tour)
{
    pointsToVisit = std::move(tour);
    pointsToVisitIndex = 0;
    bestRemaining = 1e9f;
    sinceProgress = 0;
    // A visitor on the way out keeps leaving; the others drop what they were doing and begin the
    // new tour at its first spot. With an empty tour, the next Tick sends them to the exit.
    if (state != VisitorState::LEAVING_MUSEUM)
    {
        state = VisitorState::GOING_TO_SKELETON;
        visualizationTime = 0;
        RandomizeTargetPosition();
    }
}

void Visitor::TriggerExit()
{
    lookingAtBones = false;
    GoToExit();
}

void Visitor::SetBoostParticle()
{
    if (boostFxObject)
        boostFxObject->SetActive(true);
}

void Visitor::SetFamousParticle()
{
    if (famousVisitorFxObject)
        famousVisitorFxObject->SetActive(true);
}

void Visitor::Despawn()
{
    // Makes Tick stop after copying the position and keeps RefreshSlots from giving this visitor a
    // tour. The glows go off here so that a pooled visitor does not bring them into its next stay.
    isStarted = false;
    if (boostFxObject)
        boostFxObject->SetActive(false);
    if (famousVisitorFxObject)
        famousVisitorFxObject->SetActive(false);
}

void Visitor::GoToExit()
{
    state = VisitorState::LEAVING_MUSEUM;
    bestRemaining = 1e9f;
    sinceProgress = 0;
    // A failure is only logged here. The removal itself happens in the LEAVING_MUSEUM branch of
    // Tick, so callers can still use the visitor after this call.
    if (!visitorsManager->Crowd().SetDestination(agent, exit))
        engine::Log::Warning("[Visitor] No way to the exit; the visitor is taken away", Channel);
}

void Visitor::RandomizeTargetPosition()
{
    // Past the end of the tour, or with an empty one, there is no spot to offset from; the old
    // offset stays and is not used.
    if (pointsToVisitIndex >= static_cast<int>(pointsToVisit.size()))
        return;
    const VisitingSpot& spot = pointsToVisit[static_cast<size_t>(pointsToVisitIndex)];
    if (spot.isPedestal)
    {
        // Around the pedestal, never on it: a point on a ring just outside its footprint.
        const float angle = visitorsManager->RandomValue() * 6.2831853f;
        randomPositionModifier = {std::cos(angle) * 1.25f, 0, std::sin(angle) * 1.25f};
    }
    else
        randomPositionModifier = {visitorsManager->RandomRange({-1, 1}), 0, visitorsManager->RandomRange({-1, 1})};
}

void Visitor::ScheduleLookAnimation(float after)
{
    // Keeps the animation's start at least 4 s before the end of the stay. With a stay of 12 s, a
    // call on arrival with `after` 2 picks a start between 2 and 8 s; if it plays at 5 s, the
    // follow-up with `after` 4 finds 9 < 8 false and plans nothing. Stays of 6 s or less get no
    // animation.
    if (visualizationTime + after < lookPointDuration - 4)
    {
        lookingAnimationPlayed = false;
        lookingAnimationStartTime = visitorsManager->RandomRange({visualizationTime + after, lookPointDuration - 4});
    }
}

void Visitor::NextSpot()
{
    visualizationTime = 0;
    lookingAtBones = false;
    ++pointsToVisitIndex;
    bestRemaining = 1e9f;
    sinceProgress = 0;
    // The last spot is done, so the visitor leaves. The index stays past the end, which is why the
    // code that reads the tour checks it first.
    if (pointsToVisitIndex >= static_cast<int>(pointsToVisit.size()))
    {
        GoToExit();
        return;
    }
    RandomizeTargetPosition();
    state = VisitorState::GOING_TO_SKELETON;
    if (visitorsManager->RandomValue() < 0.7f)
        model.SetAnimationBool("anim-additive1", true);
}

void Visitor::LookAtRandomFossil()
{
    // The delayed look can come due after the visitor has walked on, for instance when a refresh
    // cut the stay short. The flag is dropped here, and the next call clears the head target.
    if (lookingAtBones && state != VisitorState::LOOKING_SKELETON)
    {
        lookingAtBones = false;
        return;
    }
    if (lookingAtBones && pointsToVisitIndex < static_cast<int>(pointsToVisit.size()))
    {
        const VisitingSpot& spot = pointsToVisit[static_cast<size_t>(pointsToVisitIndex)];
        if (spot.isPedestal && spot.Exists() && !spot.fossilCentres.empty())
        {
            // The fossil centres are offsets added to the pedestal's current position, without its
            // rotation.
            const Vector3 base = spot.Position();
            model.SetHeadTarget(base + spot.fossilCentres[static_cast<size_t>(
                                           visitorsManager->RandomIndex(static_cast<int>(spot.fossilCentres.size())))]);
            return;
        }
    }
    // Reached when the visitor is not looking at bones, or the spot is a waypoint, is gone or has
    // no fossils: the head goes back to having no target.
    model.SetHeadTarget(std::nullopt);
}

void Visitor::PlayRandomLookAnimation()
{
    lookingAtBones = false;
    // Repeats are weights: selfie1 fills three of five places, so it comes up 60% of the time.
    static const std::vector<std::string> waypointLooks = {"selfie1", "selfie1", "selfie1", "intelectual1",
                                                           "looking-around1"};
    static const std::vector<std::string> completeLooks = {"selfie1",      "selfie1",    "calling1",       "calling1",
                                                           "intelectual1", "surprised1", "looking-around1"};
    // Read without a bounds check; the LOOKING_SKELETON branch of Tick checks the index before it
    // calls this.
    const VisitingSpot& spot = pointsToVisit[static_cast<size_t>(pointsToVisitIndex)];
    const std::vector<std::string>* candidates = &waypointLooks;
    if (spot.isPedestal)
    {
        const float r = visitorsManager->RandomValue();
        // A skeleton more than 80% revealed gets a livelier animation three times in four, a less
        // complete one a plain animation half the time. Otherwise the visitor studies the bones: a
        // ratio of 0.9 with r at 0.8 fails both tests and ends with no candidates. Waypoints
        // always get an animation.
        if (spot.revealedRatio > 0.8f && r < 0.75f)
            candidates = &completeLooks;
        else if (spot.revealedRatio <= 0.8f && r < 0.5f)
            candidates = &waypointLooks;
        else
            candidates = nullptr;
    }
    if (candidates)
    {
        model.SetAnimationTrigger(
            (*candidates)[static_cast<size_t>(visitorsManager->RandomIndex(static_cast<int>(candidates->size())))]);
        lookAtBonesDelay = 3;
    }
    else
    {
        lookingAtBones = true;
        LookAtRandomFossil();
    }
    // Plans another animation at least 4 s from now, if the stay still has room for it.
    ScheduleLookAnimation(4);
}

void Visitor::Tick(float dt)
{
    engine::nav::NavCrowd& crowd = visitorsManager->Crowd();
    const Vector3 velocity = crowd.Velocity(agent);
    // The squared floor speed is compared, so walking shows from about 0.32 units per second.
    model.SetAnimationBool("walk", velocity.x * velocity.x + velocity.z * velocity.z > 0.1f);
    gameObject().transform().SetPosition(crowd.Position(agent));
    if (!isStarted)
        return;

    // The head: a look at the bones comes 3 s after a look animation, then a new bone every 1 to 2.5 s.
    if (lookAtBonesDelay >= 0 && (lookAtBonesDelay -= dt) < 0)
    {
        lookingAtBones = true;
        LookAtRandomFossil();
    }
    if ((fossilLookTimer -= dt) <= 0)
    {
        LookAtRandomFossil();
        fossilLookTimer = visitorsManager->RandomRange({1, 2.5f});
    }

    switch (state)
    {
    case VisitorState::GOING_TO_SKELETON:
    {
        if (pointsToVisitIndex >= static_cast<int>(pointsToVisit.size()))
        {
            GoToExit();
            return;
        }
        const VisitingSpot& spot = pointsToVisit[static_cast<size_t>(pointsToVisitIndex)];
        if (!spot.Exists())
        {
            // The dinosaur was taken away: a new tour from what stands now.
            RefreshVisitorPoints(visitorsManager->GenerateVisitingSpots());
            // The return is needed: `spot` refers into the tour that was just replaced and must
            // not be read again.
            return;
        }
        const Vector3 goal = spot.Position() + randomPositionModifier;
        // Asks for a path only when there is none or the goal has moved more than 0.25, so a moved
        // pedestal is followed without a new search each frame.
        if (!crowd.HasDestination(agent) || Flat(requestedGoal, goal) > 0.25f)
        {
            requestedGoal = goal;
            if (!crowd.SetDestination(agent, goal, 2.5f))
            {
                // Nowhere to stand near it: on to the next spot.
                ++visitorsManager->givenUp;
                NextSpot();
                return;
            }
        }
        if (crowd.PathPending(agent))
        {
            // A search that never ends counts as no headway.
            if ((sinceProgress += dt) > StuckSeconds)
            {
                ++visitorsManager->givenUp;
                NextSpot();
            }
            return;
        }
        const float remaining = crowd.RemainingDistance(agent);
        // When the path is not complete, the visitor may stop up to three times farther away: with
        // a goal distance of 1.5, a remaining 4 counts as arrived only on an incomplete path.
        const bool arrived = remaining <= goalDistance || (!crowd.PathComplete(agent) && remaining <= goalDistance * 3);
        if (arrived)
        {
            model.SetAnimationBool("anim-additive1", false);
            crowd.Stop(agent);
            // The stay's clock is still 0 here, because each way into GOING_TO_SKELETON resets it,
            // so the first animation starts no sooner than 2 s after arrival.
            ScheduleLookAnimation(2);
            state = VisitorState::LOOKING_SKELETON;
            lookingAtBones = false;
            ++spotsLookedAt;
            return;
        }
        // Only a new shortest distance, better by more than 0.05, counts as headway. Someone
        // pushed back and forth in a crowd therefore still runs into StuckSeconds and moves on to
        // the next spot.
        if (remaining < bestRemaining - 0.05f)
        {
            bestRemaining = remaining;
            sinceProgress = 0;
        }
        else if ((sinceProgress += dt) > StuckSeconds)
        {
            ++visitorsManager->givenUp;
            NextSpot();
        }
        return;
    }
    case VisitorState::LOOKING_SKELETON:
    {
        if (pointsToVisitIndex >= static_cast<int>(pointsToVisit.size()))
        {
            lookingAtBones = false;
            GoToExit();
            return;
        }
        visualizationTime += dt;
        const VisitingSpot& spot = pointsToVisit[static_cast<size_t>(pointsToVisitIndex)];
        if (spot.Exists())
        {
            Vector3 direction = spot.Position() - gameObject().transform().position();
            direction.y = 0;
            // Standing exactly on the spot gives no direction to face, so the turn is skipped.
            if (direction.x * direction.x + direction.z * direction.z > 1e-10f)
                gameObject().transform().localRotation = engine::Quaternion::SlerpUnclamped(
                    gameObject().transform().localRotation, FacingRotation(direction), Clamp01(4 * dt));
        }
        // A spot that vanishes during the look ends the stay early, and the tour goes on with the
        // next one.
        if (!spot.Exists() || lookPointDuration < visualizationTime)
        {
            NextSpot();
            return;
        }
        if (!lookingAnimationPlayed && visualizationTime > lookingAnimationStartTime)
        {
            lookingAnimationPlayed = true;
            PlayRandomLookAnimation();
        }
        return;
    }
    case VisitorState::LEAVING_MUSEUM:
    {
        const float toExit = Flat(crowd.Position(agent), exit);
        // While the path is pending, -1 keeps the remaining distance out of both the arrival and
        // the headway tests. A remaining distance of 0 is not taken as arrival either; then the
        // straight distance to the exit decides.
        const float remaining = crowd.PathPending(agent) ? -1 : crowd.RemainingDistance(agent);
        if ((remaining > 0 && remaining <= ExitReachDistance) || toExit <= ExitReachDistance)
        {
            ++visitorsManager->left;
            // Removal returns the visitor to the pool and invalidates its agent, so nothing may
            // touch the crowd for it afterwards.
            visitorsManager->RemoveVisitor(this);
            return;
        }
        if (remaining >= 0 && remaining < bestRemaining - 0.05f)
        {
            bestRemaining = remaining;
            sinceProgress = 0;
        }
        else if ((sinceProgress += dt) > LeaveStuckSeconds || !crowd.HasDestination(agent))
        {
            // Boxed in, or no way out: taken away where they stand rather than left standing for ever.
            ++visitorsManager->givenUp;
            visitorsManager->RemoveVisitor(this);
        }
        return;
    }
    }
}

// ---- VisitorsManager ----

void VisitorsManager::Awake()
{
    crowd = std::make_unique<engine::nav::NavCrowd>(surface, MaxAgents);
}

void VisitorsManager::OnDestroy()
{
    // Deregisters only its own registration; if another manager has taken the slot, that one stays
    // registered.
    if (GameServices::GetService<IMuseumVisitorSlots>().get() == static_cast<IMuseumVisitorSlots*>(this))
        GameServices::DeregisterService<IMuseumVisitorSlots>();
}

engine::IRandom& VisitorsManager::Rng()
{
    return random ? *random : engine::Random::Shared();
}

float VisitorsManager::RandomRange(engine::Vector2 range)
{
    return range.x + Rng().Value() * (range.y - range.x);
}

int VisitorsManager::RandomIndex(int count)
{
    // The result is used as an index, so this relies on Range leaving out its upper end. For a
    // count of 0 it returns 0, which is no valid index; callers check for empty lists first.
    return count <= 0 ? 0 : Rng().Range(0, count);
}

float VisitorsManager::RandomValue()
{
    return Rng().Value();
}

int VisitorsManager::GetTotalMaxVisitors() const
{
    const int level = playerLevel ? playerLevel() : SaveManager::experienceSaveData.GetCurrentLevel();
    return visitorConfiguration.GetTotalMaxVisitors(level);
}

void VisitorsManager::StartVisitors(bool isNewRoom)
{
    if (active)
        return;
    // Covers a start that comes before Awake has made the crowd.
    if (!crowd)
        crowd = std::make_unique<engine::nav::NavCrowd>(surface, MaxAgents);
    // Set before RefreshSlots, which does nothing while inactive. The refresh in turn must come
    // before the first spawns, since they need the built floor and the room's spawn points and
    // exits.
    active = true;
    visitors.clear();
    spawnWait = -1;
    refreshWait = FirstRefreshSeconds;
    RefreshSlots();
    // A new room starts empty and fills through the spawn loop in Tick.
    if (!isNewRoom)
        SpawnInitialVisitors();
}

void VisitorsManager::StopVisitors()
{
    if (!active)
        return;
    // RemoveVisitor takes the visitor out of the list, so the front is a different one each time
    // round.
    for (int i = 0; i < MaxStopRemovals && !visitors.empty(); ++i)
        RemoveVisitor(visitors.front());
    active = false;
}

void VisitorsManager::RefreshNavMesh()
{
    if (!active)
        return;
    // Takes a fresh snapshot of the room; without a source it is an empty room, and then nobody
    // can spawn.
    room = roomSource ? roomSource() : VisitorRoom{};
    surface.ClearSources();
    surface.AddFloor(room.minX, room.minZ, room.maxX, room.maxZ);
    for (const VisitorRoom::Exhibit& exhibit : room.exhibits)
        surface.AddObstacle(exhibit.footprint);
    if (!surface.Build())
        engine::Log::Warning("[VisitorsManager] The room has no walkable floor; no visitors walk it", Channel);
}

void VisitorsManager::RefreshSlots()
{
    if (!active)
        return;
    // Must come first: the waypoints below and the tours drawn at the end are read from the room
    // it loads.
    RefreshNavMesh();
    museumVisitorPoints.clear();
    for (const Vector3& point : room.waypoints)
    {
        VisitingSpot spot;
        spot.point = point;
        museumVisitorPoints.push_back(spot);
    }
    for (Visitor* visitor : visitors)
        if (visitor->IsStarted())
            visitor->RefreshVisitorPoints(GenerateVisitingSpots());
}

std::vector<VisitingSpot> VisitorsManager::GenerateVisitingSpots()
{
    std::vector<const VisitorRoom::Exhibit*> slots;
    // Only pedestals whose object still stands are offered as stops, though each exhibit's
    // footprint blocks the floor.
    for (const VisitorRoom::Exhibit& exhibit : room.exhibits)
        if (exhibit.isPedestal && exhibit.object && !exhibit.object->IsDestroyed())
            slots.push_back(&exhibit);
    std::vector<VisitingSpot> spots;
    // The upper bound is left out: a range of 3 to 6 gives 3, 4 or 5 stops.
    const int count = Rng().Range(visitorConfiguration.fossilsToVisit.x, visitorConfiguration.fossilsToVisit.y);
    for (int i = 0; i < count; ++i)
    {
        // Nine stops in ten are pedestals; without any pedestal, a waypoint is taken instead. If a
        // waypoint is due and the room has none, the stop is dropped, so a tour can be shorter
        // than `count` or empty. The same spot can be drawn more than once.
        if (RandomValue() < 0.9f && !slots.empty())
        {
            const VisitorRoom::Exhibit* slot = slots[static_cast<size_t>(RandomIndex(static_cast<int>(slots.size())))];
            VisitingSpot spot;
            // The spot keeps a handle and its own copies of the fossil data, so a tour stays
            // usable after the room snapshot is replaced.
            spot.transform = engine::Handle<engine::GameObject>(slot->object);
            spot.isPedestal = true;
            spot.fossilCentres = slot->fossilCentres;
            spot.revealedRatio = slot->revealedRatio;
            spots.push_back(std::move(spot));
        }
        else if (!museumVisitorPoints.empty())
            spots.push_back(museumVisitorPoints[static_cast<size_t>(RandomIndex(static_cast<int>(museumVisitorPoints.size())))]);
    }
    return spots;
}

Visitor* VisitorsManager::TakeFromPool()
{
    while (!pool.empty())
    {
        // The pool holds handles, so visitors destroyed while they were pooled come back as null
        // and are skipped.
        Visitor* pooled = pool.back().Get();
        pool.pop_back();
        if (pooled)
        {
            pooled->gameObject().SetActive(true);
            return pooled;
        }
    }
    // Created on the first call and shared by the visitors built afterwards.
    static const auto bodyMaterial = engine::Material::Create("VisitorBody", {0.32f, 0.45f, 0.62f, 1});
    static const auto headMaterial = engine::Material::Create("VisitorHead", {0.93f, 0.78f, 0.64f, 1});
    static const auto boostMaterial = engine::Material::Create("VisitorBoost", {1.0f, 0.82f, 0.2f, 1});
    static const auto famousMaterial = engine::Material::Create("VisitorFamous", {0.85f, 0.3f, 0.9f, 1});
    engine::GameObject* object = engine::GameObject::Create("Visitor", gridObjectsRoot ? gridObjectsRoot : &gameObject());
    auto* visitor = object->AddComponent<Visitor>();
    auto primitive = [object](engine::PrimitiveType type, const char* name, Vector3 at, Vector3 size,
                              const std::shared_ptr<engine::Material>& material)
    {
        engine::GameObject* part = engine::CreatePrimitive(type, name, object, material);
        part->transform().localPosition = at;
        part->transform().localScale = size;
        // Visitors are not picked by taps on the museum.
        if (auto* collider = part->GetComponent<engine::Collider>())
            engine::GameObject::Destroy(collider);
        return part;
    };
    primitive(engine::PrimitiveType::Capsule, "Body", {0, 0.7f, 0}, {0.45f, 0.35f, 0.45f}, bodyMaterial);
    visitor->head = primitive(engine::PrimitiveType::Sphere, "Head", {0, 1.55f, 0}, {0.3f, 0.3f, 0.3f}, headMaterial);
    visitor->boostFxObject = primitive(engine::PrimitiveType::Sphere, "BoostFx", {0, 2.0f, 0}, {0.2f, 0.2f, 0.2f},
                                       boostMaterial);
    visitor->famousVisitorFxObject = primitive(engine::PrimitiveType::Cylinder, "FamousFx", {0, 2.0f, 0},
                                               {0.5f, 0.03f, 0.5f}, famousMaterial);
    visitor->boostFxObject->SetActive(false);
    visitor->famousVisitorFxObject->SetActive(false);
    return visitor;
}

void VisitorsManager::ReleaseToPool(Visitor* visitor)
{
    visitor->Despawn();
    // The agent is removed while its id is still known; only then is the id cleared, so a pooled
    // visitor holds no place in the crowd.
    crowd->RemoveAgent(visitor->agent);
    visitor->agent = engine::nav::NavCrowd::InvalidAgent;
    visitor->gameObject().SetActive(false);
    pool.emplace_back(visitor);
}

Visitor* VisitorsManager::StartNewVisitor(bool spawnAtRandomPosition)
{
    if (!surface.IsBuilt() || room.spawnPoints.empty() || room.exits.empty())
        return nullptr;
    // The tour is drawn before the position because an initial visitor starts near one of its
    // stops, up to 5 units away on each axis.
    std::vector<VisitingSpot> tour = GenerateVisitingSpots();
    Vector3 position = room.spawnPoints[static_cast<size_t>(RandomIndex(static_cast<int>(room.spawnPoints.size())))];
    if (spawnAtRandomPosition && !tour.empty())
    {
        position = tour[static_cast<size_t>(RandomIndex(static_cast<int>(tour.size())))].Position();
        position.x += RandomRange({-5, 5});
        position.z += RandomRange({-5, 5});
    }
    // Asked for before a visitor is taken, so that a refused position leaves the pool and the list
    // untouched.
    const int agent = crowd->AddAgent(position, {}, 0.5f);
    if (agent == engine::nav::NavCrowd::InvalidAgent)
        return nullptr; // off the walkable floor: this spawn counts for nothing
    Visitor* visitor = TakeFromPool();
    visitor->agent = agent;
    visitors.push_back(visitor);
    ++spawned;
    const Vector3 exit = room.exits[static_cast<size_t>(RandomIndex(static_cast<int>(room.exits.size())))];
    visitor->SetParameters(RandomRange(visitorConfiguration.moveSpeed), std::move(tour),
                           visitorConfiguration.lookSkeletonDuration, exit, visitorConfiguration.goalDistance, this);
    // Puts the body at its agent before the next Tick; otherwise a reused visitor would stand
    // where it last left.
    visitor->gameObject().transform().SetPosition(crowd->Position(agent));
    visitor->StartVisitor();
    return visitor;
}

void VisitorsManager::SpawnInitialVisitors()
{
    const int cap = GetTotalMaxVisitors();
    // Between half and three quarters of the cap: a cap of 20 gives 10 to 14. Spawns that miss the
    // walkable floor are not retried, so fewer may appear.
    const int count = Rng().Range(cap / 2, (cap * 3) / 4);
    for (int i = 0; i < count; ++i)
        StartNewVisitor(true);
}

std::vector<Visitor*> VisitorsManager::AddVisitor(int total)
{
    // One entry per requested visitor, null where the spawn failed or the manager is inactive, so
    // callers must check each. A negative total gives an empty list. The cap is not checked here,
    // but these visitors count towards it in Tick.
    std::vector<Visitor*> added(static_cast<size_t>(std::max(0, total)), nullptr);
    if (!active)
        return added;
    for (Visitor*& slot : added)
        slot = StartNewVisitor(false);
    return added;
}

void VisitorsManager::RemoveVisitors(int total)
{
    if (!active)
        return;
    // Takes those who have been in the list longest, and at least one even when `total` is 0 or
    // less.
    for (int i = 0; i < std::max(1, total) && !visitors.empty(); ++i)
        RemoveVisitor(visitors.front());
}

void VisitorsManager::RemoveVisitor(Visitor* visitor)
{
    auto found = std::find(visitors.begin(), visitors.end(), visitor);
    // A visitor already removed is ignored; otherwise a second call would put it in the pool twice
    // and two spawns could share it.
    if (found == visitors.end())
        return;
    visitors.erase(found);
    ReleaseToPool(visitor);
}

void VisitorsManager::Update()
{
    Tick(static_cast<float>(engine::Time::deltaTime()));
}

void VisitorsManager::Tick(float dt)
{
    if (!active)
        return;
    // Runs once per start: the wait turns negative and stays so until StartVisitors sets it again.
    if (refreshWait >= 0 && (refreshWait -= dt) < 0)
        RefreshSlots();
    // The spawn loop: below the cap one more comes after a random wait; at the cap it looks again in 2 s.
    if (spawnWait < 0)
        spawnWait = static_cast<int>(visitors.size()) < GetTotalMaxVisitors() ? RandomRange(visitorConfiguration.spawnRate)
                                                                              : SpawnRetrySeconds;
    else if ((spawnWait -= dt) < 0 && static_cast<int>(visitors.size()) < GetTotalMaxVisitors())
        StartNewVisitor(false);
    // Moves the agents before the visitors read their positions and remaining distances.
    crowd->Update(dt);
    // A copy: a visitor who leaves takes themselves out of the list.
    const std::vector<Visitor*> walking = visitors;
    for (Visitor* visitor : walking)
        visitor->Tick(dt);
}

} // namespace Cretavale::Museum
