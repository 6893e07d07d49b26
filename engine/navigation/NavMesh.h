#pragma once
// A navigation mesh built with Recast into DetourTileCache tiles, so that box obstacles can carve it
// at run time, with Detour queries: nearest point within a radius and paths into a reusable NavMeshPath.
//
// Reachability without a path: every polygon carries the label of its connected region, relabelled
// whenever the mesh changes (a build, or obstacles re-carving tiles), and `ChangeCount` moves on with
// each change. Two points sampled onto the mesh reach each other (a path between them is complete)
// exactly when their regions are equal, so a probe is two nearest-polygon look-ups and a compare;
// `NavMeshRegionProbe` also keeps the look-up of a fixed point until the mesh changes.
//
// Source geometry is a triangle list in world space; a triangle's upward side is the one its winding
// (b - a) x (c - a) points to, the engine's clockwise-front convention. Queries and obstacle changes
// allocate nothing; building allocates.
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshPath.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;

namespace Engine
{

class AssetStore;
class FieldVisitor;
class Scene;

struct NavMeshBuildSettings
{
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f; // degrees
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    int32_t tileSize = 96; // cells per tile side: larger tiles search faster, smaller ones re-carve faster
    int32_t maxObstacles = 1024;

    void Fields(FieldVisitor& f);
};

// Level geometry for a build: triangles as index triples into vertices.
struct NavMeshSource
{
    std::vector<Vector3> vertices;
    std::vector<int32_t> indices;

    // Appends an oriented box (its six faces; the top is walkable).
    void AddBox(Vector3 center, Vector3 halfExtents, float yawDegrees = 0.0f);
    // Appends a horizontal rectangle facing up.
    void AddQuad(Vector3 center, float halfX, float halfZ);

    // An authored mesh asset: { "vertices": [[x, y, z], ...], "indices": [a, b, c, ...] }. False (logged,
    // source unchanged) when missing, malformed, or beyond kMaxVertices / kMaxIndices.
    bool Load(std::string_view address);
    bool Load(const AssetStore& store, std::string_view address);
    static constexpr size_t kMaxVertices = 1u << 20;
    static constexpr size_t kMaxIndices = 3u << 21;

    // Appends the static solid colliders of the physics world on a layer of `layerMask` (of `scene`
    // only, unless null) as triangles: mesh colliders as their mesh, other shapes as closed solids.
    // Returns how many colliders it took.
    int32_t AddStaticColliders(const Scene* scene, int32_t layerMask = -1);
};

struct NavMeshHit
{
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

// Query counts since the mesh was made, for figures.
struct NavMeshQueryCounts
{
    uint64_t paths = 0;
    uint64_t samples = 0;
    uint64_t relabels = 0;
};

class NavMesh;

// The region of a fixed point, looked up again only when the mesh changed or the point moved.
class NavMeshRegionProbe
{
public:
    // 0 when no mesh point lies within maxDistance.
    int32_t Region(const NavMesh& mesh, Vector3 point, float maxDistance);

private:
    const NavMesh* mesh = nullptr;
    uint64_t change = 0;
    Vector3 point;
    float maxDistance = -1.0f;
    int32_t region = 0;
};

class NavMesh
{
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from the source; false (logged) when the source is empty or malformed or Recast fails.
    bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});
    bool IsBuilt() const { return query != nullptr; }
    int32_t TileCount() const;
    int32_t PolygonCount() const;

    // The mesh point nearest to source within maxDistance (a sphere).
    bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) const;
    // The connected region of the mesh point nearest to source within maxDistance; 0 when none.
    int32_t SampleRegion(Vector3 source, float maxDistance, NavMeshHit* hit = nullptr) const;
    // Whether the mesh points nearest to two positions (within their radii) lie in one region: the
    // answer a complete path between them gives. False when either has no mesh point.
    bool Reachable(Vector3 from, float radiusFrom, Vector3 to, float radiusTo) const;
    // Moves on with every change of the mesh's polygons; never 0 once built.
    uint64_t ChangeCount() const { return changeCount; }
    int32_t RegionCount() const { return regionCount; }
    const NavMeshQueryCounts& QueryCounts() const { return counts; }
    // A path between two points on or near the mesh (within the agent's height and radius). True for a
    // complete or partial path; the path's status says which, and its corners end at the goal or at the
    // reachable point nearest to it.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;

    // Carving box obstacles; the mesh changes when Update has processed them. Ids are never 0.
    int32_t AddBoxObstacle(Vector3 center, Vector3 halfExtents, float yawDegrees = 0.0f);
    void RemoveObstacle(int32_t obstacleId);
    int32_t ObstacleCount() const;
    // Processes pending obstacle changes, rebuilding at most maxTileBuilds tiles; true when up to date.
    bool Update(int32_t maxTileBuilds = 8);
    // Processes every pending change at once (level load, tests).
    void FlushObstacles();

    // The mesh queries of the running level go to (set by the level's surface; may be null).
    static NavMesh* Active();
    static void SetActive(NavMesh* mesh);

private:
    struct Obstacle
    {
        int32_t id = 0;
        uint32_t ref = 0; // tile-cache reference once added
        Vector3 center;
        Vector3 halfExtents;
        float yaw = 0.0f;
        bool added = false;
        bool removeRequested = false;
    };
    struct Helpers;

    void Clear();
    // Nearest walkable polygon and point within maxDistance; 0 when none.
    uint32_t NearestPolygon(Vector3 source, float maxDistance, Vector3& nearest) const;
    int32_t RegionOf(uint32_t polygon) const;
    // Labels every polygon with its connected region and moves the change count on.
    void Relabel();
    bool BuildTile(int tx, int ty, const NavMeshSource& source, const std::vector<unsigned char>& areas,
                   const float* meshMin, const float* meshMax);
    void SubmitPendingObstacles();

    std::unique_ptr<Helpers> helpers;
    dtTileCache* tileCache = nullptr;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<dtQueryFilter> filter;
    NavMeshBuildSettings settings;
    std::vector<Obstacle> obstacles;
    int32_t nextObstacleId = 1;
    bool obstaclesChanging = false;
    uint64_t changeCount = 0;
    int32_t regionCount = 0;
    // Labels by tile index and polygon index: regionLabels[regionBase[tile] + polygon].
    std::vector<int32_t> regionBase;
    std::vector<int32_t> regionLabels;
    std::vector<uint32_t> relabelStack;
    mutable NavMeshQueryCounts counts;
    int32_t tilesX = 0;
    int32_t tilesY = 0;
};

} // namespace Engine
