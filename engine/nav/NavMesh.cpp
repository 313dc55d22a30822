/*
 * Builds a Detour navigation mesh from flat floor rectangles and obstacle boxes by way of Recast's
 * voxel steps, then answers point and path queries on it and moves a crowd of agents over it. The
 * surface object owns the mesh together with its query, and Build replaces both and raises a
 * version number. The crowd remembers the version it was set up for; adding, warping, sending and
 * updating agents compare it first and recreate the crowd when it differs. What must outlive such
 * a change, namely each agent's parameters and destination, is held outside Detour in arrays
 * indexed by agent id.
 */
#include "engine/nav/NavMesh.h"

#include "engine/log/Log.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::nav
{

namespace
{
constexpr const char* Channel = "nav";
// Build puts this bit on the walkable polygons and the query filter demands it, so the two places
// must agree or searches find no polygon.
constexpr unsigned short WalkFlag = 1;
// Bounds both the polygons and the corners in FindPath. A route crossing more polygons is cut off
// at this number, so its last polygon is not the goal's and it is reported as not complete.
constexpr int MaxPathPolys = 256;
// Size of the query's search pool. A search that runs out of nodes yields the best partial path
// found so far.
constexpr int MaxQueryNodes = 2048;

// Recast and Detour objects come from the libraries' own allocators and must go back through the
// matching free function; the pointer type picks the overload.
struct RecastFree
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastFree>;

void Copy(Vector3 v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 ToVector(const float* v)
{
    return {v[0], v[1], v[2]};
}
} // namespace

struct NavMeshSurface::Impl
{
    // Declared before the query, which keeps a raw pointer to the mesh: members are destroyed in
    // reverse order, so the query goes first.
    RecastPtr<dtNavMesh> mesh;
    RecastPtr<dtNavMeshQuery> query;
    dtQueryFilter filter;

    Impl()
    {
        filter.setIncludeFlags(WalkFlag);
        filter.setExcludeFlags(0);
    }

    // Searches a box reaching the given distances to each side of the point. Returns 0 without a
    // mesh, on failure or when no walkable polygon touches the box; `nearest` may then be unset,
    // so callers test the result before reading it.
    dtPolyRef Nearest(Vector3 point, float horizontal, float vertical, float* nearest) const
    {
        if (!query)
            return 0;
        float centre[3], extents[3] = {horizontal, vertical, horizontal};
        Copy(point, centre);
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(centre, extents, &filter, &ref, nearest)))
            return 0;
        return ref;
    }
};

// The Impl exists from the start, with mesh and query still null, so queries made before the first
// Build fail cleanly instead of meeting a null pointer.
NavMeshSurface::NavMeshSurface(NavMeshBuildSettings settings) : settings_(settings), impl_(std::make_unique<Impl>())
{
}

NavMeshSurface::~NavMeshSurface() = default;

// Empties the inputs alone; the mesh from the last Build stays in use until Build runs again.
void NavMeshSurface::ClearSources()
{
    floors_.clear();
    obstacles_.clear();
}

void NavMeshSurface::AddFloor(float minX, float minZ, float maxX, float maxZ, float height)
{
    // The corners may come in any order: AddFloor(4, 0, 1, 3) is stored as 1, 0, 4, 3, 0. Build
    // relies on min before max for its bounds and for the winding of its triangles.
    floors_.insert(floors_.end(), {std::min(minX, maxX), std::min(minZ, maxZ), std::max(minX, maxX),
                                   std::max(minZ, maxZ), height});
}

void NavMeshSurface::AddObstacle(NavObstacle obstacle)
{
    obstacles_.push_back(obstacle);
}

bool NavMeshSurface::IsBuilt() const
{
    return impl_->mesh != nullptr;
}

bool NavMeshSurface::Build()
{
    // Counted even when the build then fails, so that a crowd notices the old mesh is gone as
    // well.
    ++version_;
    // The query goes before the mesh it points to. Both are dropped up front, so each early return
    // below leaves the surface unbuilt rather than on an outdated mesh.
    impl_->query.reset();
    impl_->mesh.reset();
    if (floors_.empty())
        return false;

    // The floors as triangles, two per rectangle.
    std::vector<float> verts;
    std::vector<int> tris;
    // The bounds start from the first floor and not from zero, otherwise a level far from the
    // origin would get a grid stretching all the way to it.
    float bmin[3] = {floors_[0], floors_[4], floors_[1]}, bmax[3] = {floors_[2], floors_[4], floors_[3]};
    for (size_t i = 0; i < floors_.size(); i += 5)
    {
        const float x0 = floors_[i], z0 = floors_[i + 1], x1 = floors_[i + 2], z1 = floors_[i + 3], y = floors_[i + 4];
        const int base = static_cast<int>(verts.size() / 3);
        verts.insert(verts.end(), {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1});
        // This vertex order makes both normals point up. Recast judges slope by the normal's
        // upward part, so the reverse order would leave the floor unwalkable.
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        bmin[0] = std::min(bmin[0], x0), bmin[1] = std::min(bmin[1], y), bmin[2] = std::min(bmin[2], z0);
        bmax[0] = std::max(bmax[0], x1), bmax[1] = std::max(bmax[1], y), bmax[2] = std::max(bmax[2], z1);
    }
    // Floors at one height span a volume with no thickness, so it is padded. A single floor at 0
    // with an agent height of 1.8 gives a range from -1 to 2.8.
    bmin[1] -= 1.0f;
    bmax[1] += settings_.agentHeight + 1.0f;

    rcConfig cfg{};
    cfg.cs = settings_.cellSize;
    cfg.ch = settings_.cellHeight;
    cfg.walkableSlopeAngle = settings_.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent in cells is not smaller or
    // more able than the real one. A radius of 0.35 on 0.1 cells becomes 4 cells; a climb of 0.23
    // on 0.05 cells also becomes 4, not 5.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings_.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cfg.cs));
    // Recast wants this length in cells: 12 world units are 120 cells at a cell size of 0.1.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells. At a cell size of 0.1, an isolated patch under 64 cells,
    // or 0.64 square metres, is dropped; regions under 400 cells are merged into a neighbour where
    // possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices per polygon that Detour accepts; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = 1.0f * cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    // Starts as zeros, meaning not walkable, because the marking call sets the triangles that are
    // flat enough and leaves the others untouched.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // Removes floor with less free height above it than the agent needs, such as a floor lying
    // closely beneath another one.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    // The compact heightfield holds what the later steps need, so the larger voxel grid is
    // released early.
    solid.reset();
    // Obstacles are cut out before the erosion, so agents keep their radius from them as from the floor's edge.
    for (const NavObstacle& obstacle : obstacles_)
    {
        float omin[3], omax[3];
        Copy(obstacle.min, omin);
        Copy(obstacle.max, omax);
        // The box is extended down to the bottom of the grid, so one hanging from 0.5 to 2 also
        // blocks a floor at 0. The top stays as given, so floors well above the box remain open.
        omin[1] = std::min(omin[1], bmin[1]);
        rcMarkBoxArea(&ctx, omin, omax, RC_NULL_AREA, *chf);
    }
    // Pulls the walkable area back by the agent's radius. The mesh therefore describes where an
    // agent's centre may be, and later searches can treat agents as points.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return false;
    // The regions are grown from the distance field, so it has to be built first. The border size
    // is 0 because the whole surface is one tile.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return false;
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    // Recast can succeed with an empty result when obstacles or erosion remove all floor, so the
    // polygon count is tested too.
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly) || poly->npolys == 0)
        return false;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return false;
    // Recast leaves the polygon flags at zero; without this step the query filter would reject the
    // entire mesh.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? WalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in world units, unlike the cell counts given to Recast above.
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
    {
        Log::Error("[NavMeshSurface] The navigation mesh data could not be made", Channel);
        return false;
    }
    RecastPtr<dtNavMesh> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA)))
    {
        // The tile data passes to the mesh when init succeeds, through DT_TILE_FREE_DATA. Until
        // then it still belongs to this function and has to be freed here.
        dtFree(data);
        return false;
    }
    RecastPtr<dtNavMeshQuery> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), MaxQueryNodes)))
        return false;
    // Published once both are ready, so IsBuilt being true implies a usable query. Moving the
    // owning pointer does not move the mesh, so the query's pointer to it stays valid.
    impl_->mesh = std::move(mesh);
    impl_->query = std::move(query);
    return true;
}

// Searches up and down by the agent's height. `onMesh` is left untouched on failure.
bool NavMeshSurface::SamplePosition(Vector3 point, float maxDistance, Vector3& onMesh) const
{
    float nearest[3];
    if (!impl_->Nearest(point, maxDistance, settings_.agentHeight, nearest))
        return false;
    // The search area is a square, whose corners reach beyond the allowed distance. With a maximum
    // of 1, a point 0.9 away on both axes is about 1.27 off and is refused here.
    const float dx = nearest[0] - point.x, dz = nearest[2] - point.z;
    if (dx * dx + dz * dz > maxDistance * maxDistance)
        return false;
    onMesh = ToVector(nearest);
    return true;
}

bool NavMeshSurface::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool* complete) const
{
    corners.clear();
    float start[3], end[3];
    // The start must lie close to the mesh, while the goal may be up to 2 units off on each
    // horizontal axis.
    const dtPolyRef startRef = impl_->Nearest(from, 0.5f, settings_.agentHeight, start);
    const dtPolyRef endRef = impl_->Nearest(to, 2.0f, settings_.agentHeight, end);
    if (!startRef || !endRef)
        return false;
    dtPolyRef path[MaxPathPolys];
    int count = 0;
    const dtStatus status = impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, path, &count,
                                                   MaxPathPolys);
    if (dtStatusFailed(status) || count == 0)
        return false;
    // When the goal cannot be reached, Detour's path ends at the polygon it found closest. The end
    // point is then moved onto that polygon, so the corners do not run on to a place outside the
    // path.
    float goal[3];
    rcVcopy(goal, end);
    const bool reached = path[count - 1] == endRef;
    if (!reached)
        impl_->query->closestPointOnPoly(path[count - 1], end, goal, nullptr);
    float straight[MaxPathPolys * 3];
    int straightCount = 0;
    // The corners include the start and end points. On failure `corners` stays empty and
    // `complete` is not written.
    if (dtStatusFailed(impl_->query->findStraightPath(start, goal, path, count, straight, nullptr, nullptr,
                                                      &straightCount, MaxPathPolys)))
        return false;
    for (int i = 0; i < straightCount; ++i)
        corners.push_back(ToVector(straight + i * 3));
    if (complete)
        *complete = reached;
    return true;
}

struct NavCrowd::Impl
{
    RecastPtr<dtCrowd> crowd;
    int maxAgents = 0;
    float maxRadius = 0;
    // The surface version last acted on, recorded even if no crowd could be made for it.
    uint64_t meshVersion = 0;
    // The arrays below are indexed by agent id and sized once to maxAgents. They survive the
    // replacement of the crowd, which is how Rebind can restore its agents.
    std::vector<NavAgentParams> params;
    std::vector<char> hasTarget;
    // The points as asked for, not as snapped, so that a new mesh can snap them afresh.
    std::vector<Vector3> targets;

    static dtCrowdAgentParams ToDetour(const NavAgentParams& p)
    {
        dtCrowdAgentParams d{};
        d.radius = p.radius;
        d.height = p.height;
        d.maxAcceleration = p.maxAcceleration;
        d.maxSpeed = p.maxSpeed;
        // Neighbours are looked for within eight radii: 2.4 units for a radius of 0.3.
        d.collisionQueryRange = p.radius * 8;
        d.pathOptimizationRange = p.radius * 30;
        d.separationWeight = 1.5f;
        d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                        DT_CROWD_OPTIMIZE_TOPO;
        // Slot 0 is the avoidance profile that Init adjusts.
        d.obstacleAvoidanceType = 0;
        return d;
    }

    bool Init(dtNavMesh* mesh)
    {
        // On failure the crowd is left null, the state the other methods test for. The avoidance
        // profile is changed after init, because init fills in the defaults.
        crowd.reset(dtAllocCrowd());
        if (!crowd || !crowd->init(maxAgents, maxRadius, mesh))
        {
            crowd.reset();
            return false;
        }
        // Low-cost avoidance: visitors stroll, they do not dodge.
        dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        return true;
    }

    // The gate for agent ids from callers: null without a crowd, for an id out of range or for a
    // free slot. Detour's getAgent returns a slot whether or not it is in use, hence the check of
    // `active`.
    const dtCrowdAgent* Agent(int id) const
    {
        if (!crowd || id < 0 || id >= maxAgents)
            return nullptr;
        const dtCrowdAgent* agent = crowd->getAgent(id);
        return agent && agent->active ? agent : nullptr;
    }
};

NavCrowd::NavCrowd(NavMeshSurface& surface, int maxAgents, float maxAgentRadius)
    : surface_(surface), impl_(std::make_unique<Impl>())
{
    impl_->maxAgents = std::max(1, maxAgents);
    impl_->maxRadius = maxAgentRadius;
    impl_->params.resize(static_cast<size_t>(impl_->maxAgents));
    impl_->hasTarget.resize(static_cast<size_t>(impl_->maxAgents), 0);
    impl_->targets.resize(static_cast<size_t>(impl_->maxAgents));
    // The surface need not be built yet; Rebind makes the crowd later. The surface is held by
    // reference and must outlive this object.
    if (surface_.IsBuilt() && impl_->Init(surface_.Detail().mesh.get()))
        impl_->meshVersion = surface_.Version();
}

NavCrowd::~NavCrowd() = default;

void NavCrowd::Rebind()
{
    if (impl_->meshVersion == surface_.Version() && impl_->crowd)
        return;
    // Every live agent's place and wish, then a new crowd on the new mesh.
    struct Kept
    {
        int id;
        Vector3 position;
    };
    std::vector<Kept> kept;
    if (impl_->crowd)
        for (int i = 0; i < impl_->maxAgents; ++i)
            if (const dtCrowdAgent* agent = impl_->Agent(i))
                kept.push_back({i, ToVector(agent->npos)});
    // Recorded before the agents are restored, because SetDestination below calls Rebind again.
    // That nested call then finds version and crowd up to date and returns at once instead of
    // recursing.
    impl_->meshVersion = surface_.Version();
    impl_->crowd.reset();
    if (!surface_.IsBuilt() || !impl_->Init(surface_.Detail().mesh.get()))
        return;
    // Detour gives out the lowest free slots in order; agents are added back in id order with placeholders, so
    // each keeps its id. Placeholders (and agents without a walkable point) are removed afterwards.
    std::vector<int> placeholders;
    size_t next = 0;
    // With agents 1 and 3 kept, ids 0 and 2 are filled with placeholders, 1 and 3 with the agents,
    // and the loop stops after 3. The kept list is in ascending id order, so one running index is
    // enough.
    for (int id = 0; id < impl_->maxAgents && next < kept.size(); ++id)
    {
        dtCrowdAgentParams params = Impl::ToDetour(impl_->params[static_cast<size_t>(id)]);
        Vector3 at{};
        bool mine = kept[next].id == id;
        float pos[3];
        if (mine && surface_.SamplePosition(kept[next].position, 2.0f, at))
            Copy(at, pos);
        else
        {
            // A slot to skip: anywhere on the mesh.
            const dtMeshTile* tile = static_cast<const dtNavMesh*>(surface_.Detail().mesh.get())->getTile(0);
            // The mesh has a single tile, and its first vertex serves as a valid spot. The cast
            // selects the public const getTile, as the other overload is private.
            rcVcopy(pos, tile->verts);
            if (mine)
            {
                placeholders.push_back(id);
                impl_->hasTarget[static_cast<size_t>(id)] = 0;
                Log::Warning("[NavCrowd] An agent has no walkable place after the rebuild", Channel);
            }
        }
        const int got = impl_->crowd->addAgent(pos, &params);
        // Parameters and targets are looked up by id, so an agent in a different slot would be
        // matched with another's data.
        if (got != id)
            break;
        if (!mine)
            placeholders.push_back(id);
        else
            ++next;
    }
    // Done after the loop, since freeing a low slot earlier would let the next addAgent take it
    // and shift the ids.
    for (int id : placeholders)
        impl_->crowd->removeAgent(id);
    for (const Kept& agent : kept)
        if (impl_->Agent(agent.id) && impl_->hasTarget[static_cast<size_t>(agent.id)])
            SetDestination(agent.id, impl_->targets[static_cast<size_t>(agent.id)]);
}

int NavCrowd::AddAgent(Vector3 position, NavAgentParams params, float snapDistance)
{
    Rebind();
    Vector3 at{};
    if (!impl_->crowd || !surface_.SamplePosition(position, snapDistance, at))
        return InvalidAgent;
    float pos[3];
    Copy(at, pos);
    dtCrowdAgentParams detour = Impl::ToDetour(params);
    const int id = impl_->crowd->addAgent(pos, &detour);
    if (id < 0)
        return InvalidAgent;
    // The slot may have belonged to a removed agent, so its parameters and target flag are
    // overwritten.
    impl_->params[static_cast<size_t>(id)] = params;
    impl_->hasTarget[static_cast<size_t>(id)] = 0;
    return id;
}

void NavCrowd::RemoveAgent(int agent)
{
    if (impl_->Agent(agent))
        impl_->crowd->removeAgent(agent);
    if (agent >= 0 && agent < impl_->maxAgents)
        impl_->hasTarget[static_cast<size_t>(agent)] = 0;
}

// Everything that can fail is checked before the agent is changed. The position is snapped within
// the allowed distance first; a second, narrow search then gets the polygon that Detour's corridor
// needs.
bool NavCrowd::Warp(int agent, Vector3 position, float snapDistance)
{
    Rebind();
    if (!impl_->Agent(agent))
        return false;
    Vector3 at{};
    if (!surface_.SamplePosition(position, snapDistance, at))
        return false;
    float nearest[3];
    const dtPolyRef ref = surface_.Detail().Nearest(at, 0.2f, 1.0f, nearest);
    if (!ref)
        return false;
    // Put down there at rest, as a new agent would be, keeping its id.
    dtCrowdAgent* a = impl_->crowd->getEditableAgent(agent);
    dtVcopy(a->npos, nearest);
    // Corridor, wall segments, neighbours and corners describe the old place. Left as they were,
    // they would steer the agent from there.
    a->corridor.reset(ref, nearest);
    a->boundary.reset();
    a->partial = false;
    a->topologyOptTime = 0;
    a->targetReplanTime = 0;
    a->nneis = 0;
    dtVset(a->dvel, 0, 0, 0);
    dtVset(a->nvel, 0, 0, 0);
    dtVset(a->vel, 0, 0, 0);
    dtVset(a->disp, 0, 0, 0);
    a->desiredSpeed = 0;
    a->ncorners = 0;
    a->state = DT_CROWDAGENT_STATE_WALKING;
    a->targetState = DT_CROWDAGENT_TARGET_NONE;
    impl_->hasTarget[static_cast<size_t>(agent)] = 0;
    return true;
}

bool NavCrowd::SetDestination(int agent, Vector3 destination, float snapDistance)
{
    Rebind();
    if (!impl_->Agent(agent))
        return false;
    float nearest[3];
    const dtPolyRef ref = surface_.Detail().Nearest(destination, snapDistance, 2.0f, nearest);
    if (!ref)
        return false;
    // This merely files the request; the path is searched in later updates, so PathPending is true
    // right afterwards. If no polygon was found above, the agent keeps its earlier destination.
    if (!impl_->crowd->requestMoveTarget(agent, ref, nearest))
        return false;
    impl_->hasTarget[static_cast<size_t>(agent)] = 1;
    impl_->targets[static_cast<size_t>(agent)] = destination;
    return true;
}

void NavCrowd::Stop(int agent)
{
    // Clears the target but not the velocity, so the agent slows down within its acceleration,
    // unlike Warp, which sets it to rest.
    if (impl_->Agent(agent))
        impl_->crowd->resetMoveTarget(agent);
    if (agent >= 0 && agent < impl_->maxAgents)
        impl_->hasTarget[static_cast<size_t>(agent)] = 0;
}

void NavCrowd::SetMaxSpeed(int agent, float speed)
{
    if (!impl_->Agent(agent))
        return;
    // The stored copy is changed as well, so the new speed survives a rebuild of the crowd.
    impl_->params[static_cast<size_t>(agent)].maxSpeed = speed;
    dtCrowdAgentParams detour = Impl::ToDetour(impl_->params[static_cast<size_t>(agent)]);
    impl_->crowd->updateAgentParameters(agent, &detour);
}

Vector3 NavCrowd::Position(int agent) const
{
    const dtCrowdAgent* a = impl_->Agent(agent);
    // An inactive agent gives the zero vector, which is also a real place; IsActive tells them
    // apart.
    return a ? ToVector(a->npos) : Vector3{};
}

Vector3 NavCrowd::Velocity(int agent) const
{
    const dtCrowdAgent* a = impl_->Agent(agent);
    return a ? ToVector(a->vel) : Vector3{};
}

Vector3 NavCrowd::Destination(int agent) const
{
    const dtCrowdAgent* a = impl_->Agent(agent);
    return a && impl_->hasTarget[static_cast<size_t>(agent)] ? ToVector(a->targetPos) : Vector3{};
}

bool NavCrowd::HasDestination(int agent) const
{
    return impl_->Agent(agent) && impl_->hasTarget[static_cast<size_t>(agent)];
}

bool NavCrowd::PathPending(int agent) const
{
    const dtCrowdAgent* a = impl_->Agent(agent);
    if (!a || !impl_->hasTarget[static_cast<size_t>(agent)])
        return false;
    return a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Also false while the search is running or after it failed, so read it together with PathPending.
bool NavCrowd::PathComplete(int agent) const
{
    const dtCrowdAgent* a = impl_->Agent(agent);
    return a && a->targetState == DT_CROWDAGENT_TARGET_VALID && !a->partial;
}

float NavCrowd::RemainingDistance(int agent) const
{
    const dtCrowdAgent* a = impl_->Agent(agent);
    // A pending or failed path gives 0 too, so 0 alone does not mean the agent has arrived.
    if (!a || !impl_->hasTarget[static_cast<size_t>(agent)] || a->targetState != DT_CROWDAGENT_TARGET_VALID)
        return 0;
    // Sums horizontal distances from corner to corner. From (0, 0) by way of (3, 0) to an end at
    // (3, 4), the result is 3 + 4 = 7.
    float total = 0;
    const float* from = a->npos;
    for (int i = 0; i < a->ncorners; ++i)
    {
        const float* corner = a->cornerVerts + i * 3;
        total += dtVdist2D(from, corner);
        from = corner;
    }
    // Beyond the corners the corridor seen so far ends; the rest is counted straight to the target.
    if (a->ncorners == 0 || !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END))
        total += dtVdist2D(from, a->corridor.getTarget());
    return total;
}

bool NavCrowd::IsActive(int agent) const
{
    return impl_->Agent(agent) != nullptr;
}

int NavCrowd::ActiveCount() const
{
    if (!impl_->crowd)
        return 0;
    int count = 0;
    for (int i = 0; i < impl_->maxAgents; ++i)
        count += impl_->Agent(i) ? 1 : 0;
    return count;
}

void NavCrowd::Update(float deltaSeconds)
{
    // Runs even for a zero time step, so a paused crowd still moves over to a new mesh.
    Rebind();
    if (impl_->crowd && deltaSeconds > 0)
        impl_->crowd->update(deltaSeconds, nullptr);
}

} // namespace engine::nav
