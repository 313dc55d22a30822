#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::nav
{

// How the walkable surface is voxelised and which agents it is made for (world units: metres).
struct NavMeshBuildSettings
{
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentHeight = 1.8f;
    float agentRadius = 0.3f;
    float agentMaxClimb = 0.2f;
    float agentMaxSlope = 45.0f;
};

// An axis-aligned box where no agent may stand (a pedestal, a decoration).
struct NavObstacle
{
    Vector3 min;
    Vector3 max;
};

// A walkable surface: flat floor rectangles minus obstacle boxes, built into a Recast/Detour navigation mesh on
// request (Build). Queries answer on the last build; a rebuild changes Version, so crowds rebind to it. Not
// thread-safe: one thread (the main one) builds and queries.
class NavMeshSurface
{
public:
    explicit NavMeshSurface(NavMeshBuildSettings settings = {});
    ~NavMeshSurface();
    NavMeshSurface(const NavMeshSurface&) = delete;
    NavMeshSurface& operator=(const NavMeshSurface&) = delete;

    void ClearSources();
    void AddFloor(float minX, float minZ, float maxX, float maxZ, float height = 0);
    void AddObstacle(NavObstacle obstacle);
    const std::vector<NavObstacle>& Obstacles() const { return obstacles_; }

    // Builds the mesh from the floors and obstacles now held; false (and no mesh) when nothing walkable remains.
    bool Build();
    bool IsBuilt() const;
    // Changes with every build.
    uint64_t Version() const { return version_; }

    // The nearest point of the mesh within `maxDistance` (horizontally) of `point`, if any.
    bool SamplePosition(Vector3 point, float maxDistance, Vector3& onMesh) const;
    // The corners of the shortest path; false when either end is off the mesh or no path joins them. A path that
    // only comes near the goal ends at its nearest reachable point and reports `complete` false.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool* complete = nullptr) const;

    struct Impl;
    Impl& Detail() const { return *impl_; }

private:
    NavMeshBuildSettings settings_;
    std::vector<float> floors_; // minX, minZ, maxX, maxZ, height per floor
    std::vector<NavObstacle> obstacles_;
    std::unique_ptr<Impl> impl_;
    uint64_t version_ = 0;
};

// One moving agent's wishes.
struct NavAgentParams
{
    float radius = 0.3f;
    float height = 1.8f;
    float maxSpeed = 1.2f;
    float maxAcceleration = 6.0f;
};

// Agents walking one surface with local avoidance (Detour's crowd). Agents keep their ids across a rebuild of the
// surface: Update notices the new mesh, puts every agent back at its position (or the nearest walkable one) and
// asks again for its destination. An agent whose position has no walkable point near it is reported off the mesh.
class NavCrowd
{
public:
    static constexpr int InvalidAgent = -1;

    NavCrowd(NavMeshSurface& surface, int maxAgents, float maxAgentRadius = 0.6f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // InvalidAgent when the crowd is full, the surface is not built or `position` has no walkable point within
    // `snapDistance`.
    int AddAgent(Vector3 position, NavAgentParams params, float snapDistance = 0.5f);
    void RemoveAgent(int agent);
    // Moves the agent to the position without walking; false when it is off the mesh there (it stays where it was).
    bool Warp(int agent, Vector3 position, float snapDistance = 0.5f);
    // Starts walking towards the nearest walkable point of `destination`; false when there is none near it.
    bool SetDestination(int agent, Vector3 destination, float snapDistance = 2.0f);
    void Stop(int agent);
    void SetMaxSpeed(int agent, float speed);

    Vector3 Position(int agent) const;
    Vector3 Velocity(int agent) const;
    // The walkable point the agent walks to (the nearest to the one asked for).
    Vector3 Destination(int agent) const;
    bool HasDestination(int agent) const;
    // True while the path to the destination is still being searched.
    bool PathPending(int agent) const;
    // False when no path reaches the destination (the agent walks to the nearest reachable point).
    bool PathComplete(int agent) const;
    // Along the path's corners to the destination; 0 without a destination.
    float RemainingDistance(int agent) const;
    bool IsActive(int agent) const;
    int ActiveCount() const;

    // Moves every agent by `deltaSeconds`.
    void Update(float deltaSeconds);

private:
    void Rebind();

    struct Impl;
    NavMeshSurface& surface_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::nav
