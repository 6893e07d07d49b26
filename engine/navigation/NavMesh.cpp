#include "engine/navigation/NavMesh.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/StaticGeometry.h"
#include "engine/services/Log.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Engine
{

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "NavMeshPath stores 32-bit polygon references");

namespace
{

constexpr int kExpectedLayersPerTile = 4;
constexpr int kMaxLayersPerTile = 32;
constexpr unsigned short kWalkableFlag = 0x01;
constexpr int kQueryNodes = 4096;
// Settings may come from level files: bound what they make Recast and Detour allocate.
constexpr float kMinCellSize = 0.01f;
constexpr int32_t kMaxObstacles = 1 << 16;
constexpr int64_t kMaxTiles = 1 << 14;
constexpr float kMaxExtent = 1.0e5f;
// Extents around a path end that count as being on the mesh: the agent's radius sideways and its height up
// and down.
constexpr float kPathSearchUp = 1.0f;
constexpr float kNearSampleExtent = 1.0f;

NavMesh* gActive = nullptr;

// Tiles are kept uncompressed: memory is not short on the server and decompression would cost per rebuild.
struct PassThroughCompressor final : public dtTileCacheCompressor
{
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override
    {
        if (bufferSize > maxCompressedSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override
    {
        if (compressedSize > maxBufferSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

struct WalkableFlags final : public dtTileCacheMeshProcess
{
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override
    {
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkableFlag : 0;
    }
};

// The query filter's test as its path searches apply it.
bool Passes(const dtQueryFilter& filter, const dtPoly& poly)
{
    return (poly.flags & filter.getIncludeFlags()) != 0 && (poly.flags & filter.getExcludeFlags()) == 0;
}

void ToFloats(Vector3 v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 FromFloats(const float* f)
{
    return {f[0], f[1], f[2]};
}

} // namespace

struct NavMesh::Helpers
{
    dtTileCacheAlloc alloc;
    PassThroughCompressor compressor;
    WalkableFlags process;
    rcContext context{false};
};

void NavMeshSource::AddBox(Vector3 center, Vector3 h, float yawDegrees)
{
    Quaternion r = Quaternion::Euler(0.0f, yawDegrees, 0.0f);
    int32_t base = static_cast<int32_t>(vertices.size());
    for (int i = 0; i < 8; ++i)
    {
        Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices.push_back(center + r * corner);
    }
    // Faces wound so that (b - a) x (c - a) points out of the box.
    static constexpr int32_t kFaces[12][3] = {
        {2, 6, 7}, {2, 7, 3}, // top (+y)
        {0, 1, 5}, {0, 5, 4}, // bottom
        {0, 2, 3}, {0, 3, 1}, // -z
        {4, 5, 7}, {4, 7, 6}, // +z
        {0, 4, 6}, {0, 6, 2}, // -x
        {1, 3, 7}, {1, 7, 5}, // +x
    };
    for (const auto& f : kFaces)
        for (int32_t k : f)
            indices.push_back(base + k);
}

void NavMeshSource::AddQuad(Vector3 c, float halfX, float halfZ)
{
    int32_t base = static_cast<int32_t>(vertices.size());
    vertices.push_back({c.x - halfX, c.y, c.z - halfZ});
    vertices.push_back({c.x + halfX, c.y, c.z - halfZ});
    vertices.push_back({c.x - halfX, c.y, c.z + halfZ});
    vertices.push_back({c.x + halfX, c.y, c.z + halfZ});
    for (int32_t k : {0, 2, 3, 0, 3, 1})
        indices.push_back(base + k);
}

bool NavMeshSource::Load(std::string_view address)
{
    return Load(AssetStore::Main(), address);
}

bool NavMeshSource::Load(const AssetStore& store, std::string_view address)
{
    LoadErrors errors{std::string(address)};
    std::optional<nlohmann::json> doc = store.LoadJson(address, errors);
    if (!doc)
    {
        errors.LogAll();
        return false;
    }
    const nlohmann::json& j = *doc;
    if (!j.is_object() || !j.contains("vertices") || !j["vertices"].is_array() || !j.contains("indices") ||
        !j["indices"].is_array() || j["vertices"].size() > kMaxVertices ||
        j["indices"].size() > kMaxIndices || j["indices"].size() % 3 != 0)
    {
        errors.Add("", "expected \"vertices\" and \"indices\" arrays within the size limits");
        errors.LogAll();
        return false;
    }
    std::vector<Vector3> v;
    std::vector<int32_t> idx;
    v.reserve(j["vertices"].size());
    idx.reserve(j["indices"].size());
    for (const nlohmann::json& p : j["vertices"])
    {
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
        {
            errors.Add("vertices", "a vertex is three numbers");
            errors.LogAll();
            return false;
        }
        v.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
    for (const nlohmann::json& i : j["indices"])
    {
        if (!i.is_number_integer() || i.get<int64_t>() < 0 ||
            i.get<int64_t>() >= static_cast<int64_t>(v.size()))
        {
            errors.Add("indices", "an index names no vertex");
            errors.LogAll();
            return false;
        }
        idx.push_back(static_cast<int32_t>(i.get<int64_t>()) + static_cast<int32_t>(vertices.size()));
    }
    vertices.insert(vertices.end(), v.begin(), v.end());
    indices.insert(indices.end(), idx.begin(), idx.end());
    return true;
}

void NavMeshBuildSettings::Fields(FieldVisitor& f)
{
    f.Field("agentRadius", agentRadius);
    f.Field("agentHeight", agentHeight);
    f.Field("agentClimb", agentClimb);
    f.Field("agentSlope", agentSlope);
    f.Field("cellSize", cellSize);
    f.Field("cellHeight", cellHeight);
    f.Field("tileSize", tileSize);
    f.Field("maxObstacles", maxObstacles);
}

int32_t NavMeshSource::AddStaticColliders(const Scene* scene, int32_t layerMask)
{
    return StaticGeometry::Collect(scene, layerMask, vertices, indices);
}

NavMesh::NavMesh() : helpers(std::make_unique<Helpers>()), filter(std::make_unique<dtQueryFilter>())
{
    filter->setIncludeFlags(0xffff);
    filter->setExcludeFlags(0);
}

NavMesh::~NavMesh()
{
    if (gActive == this)
        gActive = nullptr;
    Clear();
}

void NavMesh::Clear()
{
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeTileCache(tileCache);
    tileCache = nullptr;
    dtFreeNavMesh(mesh);
    mesh = nullptr;
    obstacles.clear();
    tilesX = tilesY = 0;
    obstaclesChanging = false;
    regionCount = 0;
    regionBase.clear();
    regionLabels.clear();
}

int32_t NavMeshRegionProbe::Region(const NavMesh& navMesh, Vector3 at, float radius)
{
    if (mesh != &navMesh || change != navMesh.ChangeCount() || !(point == at) || maxDistance != radius)
    {
        mesh = &navMesh;
        change = navMesh.ChangeCount();
        point = at;
        maxDistance = radius;
        region = navMesh.SampleRegion(at, radius);
    }
    return region;
}

NavMesh* NavMesh::Active()
{
    return gActive;
}

void NavMesh::SetActive(NavMesh* navMesh)
{
    gActive = navMesh;
}

bool NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& buildSettings)
{
    Clear();
    settings = buildSettings;
    const size_t vertexCount = source.vertices.size();
    if (vertexCount == 0 || source.indices.empty() || source.indices.size() % 3 != 0 ||
        !(settings.cellSize >= kMinCellSize) || !(settings.cellHeight >= kMinCellSize) ||
        settings.tileSize < 8 || settings.tileSize > 255 || settings.maxObstacles < 1 ||
        settings.maxObstacles > kMaxObstacles || !(settings.agentRadius >= 0.0f) ||
        !(settings.agentHeight > 0.0f) || !(settings.agentClimb >= 0.0f))
    {
        Log::Error("NavMesh: build source or settings are not usable");
        return false;
    }
    for (int32_t index : source.indices)
    {
        if (index < 0 || static_cast<size_t>(index) >= vertexCount)
        {
            Log::Error("NavMesh: build source has a triangle index out of range");
            return false;
        }
    }
    const int nverts = static_cast<int>(vertexCount);
    const int ntris = static_cast<int>(source.indices.size() / 3);
    const float* verts = &source.vertices[0].x;
    static_assert(sizeof(Vector3) == 3 * sizeof(float));

    float bmin[3];
    float bmax[3];
    rcCalcBounds(verts, nverts, bmin, bmax);
    for (int i = 0; i < 3; ++i)
    {
        if (!(bmax[i] - bmin[i] <= kMaxExtent))
        {
            Log::Error("NavMesh: build source is not finite or too large");
            Clear();
            return false;
        }
    }
    int gw = 0;
    int gh = 0;
    rcCalcGridSize(bmin, bmax, settings.cellSize, &gw, &gh);
    const int ts = settings.tileSize;
    tilesX = (gw + ts - 1) / ts;
    tilesY = (gh + ts - 1) / ts;
    if (static_cast<int64_t>(tilesX) * tilesY * kExpectedLayersPerTile > kMaxTiles)
    {
        Log::Error("NavMesh: the level needs more tiles than a mesh holds; use larger cells or tiles");
        Clear();
        return false;
    }

    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&helpers->context, settings.agentSlope, verts, nverts, source.indices.data(),
                            ntris, areas.data());

    dtTileCacheParams tcparams{};
    rcVcopy(tcparams.orig, bmin);
    tcparams.cs = settings.cellSize;
    tcparams.ch = settings.cellHeight;
    tcparams.width = ts;
    tcparams.height = ts;
    tcparams.walkableHeight = settings.agentHeight;
    tcparams.walkableRadius = settings.agentRadius;
    tcparams.walkableClimb = settings.agentClimb;
    tcparams.maxSimplificationError = 1.3f;
    tcparams.maxTiles = tilesX * tilesY * kExpectedLayersPerTile;
    tcparams.maxObstacles = settings.maxObstacles;

    tileCache = dtAllocTileCache();
    if (!tileCache ||
        dtStatusFailed(tileCache->init(&tcparams, &helpers->alloc, &helpers->compressor, &helpers->process)))
    {
        Log::Error("NavMesh: tile cache set-up failed");
        Clear();
        return false;
    }

    const int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(
                                      static_cast<unsigned int>(tilesX * tilesY * kExpectedLayersPerTile)))),
                                  14);
    const int polyBits = 22 - tileBits;
    dtNavMeshParams params{};
    rcVcopy(params.orig, bmin);
    params.tileWidth = static_cast<float>(ts) * settings.cellSize;
    params.tileHeight = static_cast<float>(ts) * settings.cellSize;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params)))
    {
        Log::Error("NavMesh: navigation mesh set-up failed");
        Clear();
        return false;
    }

    for (int ty = 0; ty < tilesY; ++ty)
    {
        for (int tx = 0; tx < tilesX; ++tx)
        {
            if (!BuildTile(tx, ty, source, areas, bmin, bmax))
            {
                Clear();
                return false;
            }
        }
    }
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            tileCache->buildNavMeshTilesAt(tx, ty, mesh);

    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, kQueryNodes)))
    {
        Log::Error("NavMesh: query set-up failed");
        Clear();
        return false;
    }
    obstacles.reserve(static_cast<size_t>(settings.maxObstacles));
    Relabel();
    return true;
}

bool NavMesh::BuildTile(int tx, int ty, const NavMeshSource& source, const std::vector<unsigned char>& areas,
                        const float* meshMin, const float* meshMax)
{
    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.tileSize = settings.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    cfg.bmin[0] =
        meshMin[0] + static_cast<float>(tx) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[1] = meshMin[1];
    cfg.bmin[2] =
        meshMin[2] + static_cast<float>(ty) * tileWorld - static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] =
        meshMin[0] + static_cast<float>(tx + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[1] = meshMax[1];
    cfg.bmax[2] =
        meshMin[2] + static_cast<float>(ty + 1) * tileWorld + static_cast<float>(cfg.borderSize) * cfg.cs;

    rcContext* ctx = &helpers->context;
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    bool ok = solid && chf && layers &&
              rcCreateHeightfield(ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(ctx, &source.vertices[0].x, static_cast<int>(source.vertices.size()),
                                   source.indices.data(), areas.data(), static_cast<int>(areas.size()),
                                   *solid, cfg.walkableClimb);
    if (ok)
    {
        rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(ctx, cfg.walkableRadius, *chf) &&
             rcBuildHeightfieldLayers(ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers);
    }
    if (ok)
    {
        const int n = std::min(layers->nlayers, kMaxLayersPerTile);
        for (int i = 0; i < n && ok; ++i)
        {
            const rcHeightfieldLayer& layer = layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            rcVcopy(header.bmin, layer.bmin);
            rcVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* data = nullptr;
            int dataSize = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&helpers->compressor, &header, layer.heights,
                                                     layer.areas, layer.cons, &data, &dataSize)) ||
                dtStatusFailed(tileCache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
            {
                dtFree(data);
                ok = false;
            }
        }
    }
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
    if (!ok)
        Log::Error("NavMesh: building tile " + std::to_string(tx) + "," + std::to_string(ty) + " failed");
    return ok;
}

int32_t NavMesh::TileCount() const
{
    if (!mesh)
        return 0;
    int32_t n = 0;
    const dtNavMesh* m = mesh;
    for (int i = 0; i < m->getMaxTiles(); ++i)
    {
        const dtMeshTile* tile = m->getTile(i);
        if (tile && tile->header)
            ++n;
    }
    return n;
}

int32_t NavMesh::PolygonCount() const
{
    if (!mesh)
        return 0;
    int32_t n = 0;
    const dtNavMesh* m = mesh;
    for (int i = 0; i < m->getMaxTiles(); ++i)
    {
        const dtMeshTile* tile = m->getTile(i);
        if (tile && tile->header)
            n += tile->header->polyCount;
    }
    return n;
}

uint32_t NavMesh::NearestPolygon(Vector3 source, float maxDistance, Vector3& nearestPoint) const
{
    if (!query || !(maxDistance >= 0.0f))
        return 0;
    ++counts.samples;
    float center[3];
    ToFloats(source, center);
    dtPolyRef ref = 0;
    float nearest[3];
    // Most points lie close to the mesh: a small box first is much cheaper than a wide one.
    const float near = std::min(maxDistance, kNearSampleExtent);
    const float nearExtents[3] = {near, near, near};
    if (dtStatusFailed(query->findNearestPoly(center, nearExtents, filter.get(), &ref, nearest)))
        return 0;
    if (ref == 0 || (near < maxDistance && Vector3::Distance(FromFloats(nearest), source) > near))
    {
        const float extents[3] = {maxDistance, maxDistance, maxDistance};
        if (dtStatusFailed(query->findNearestPoly(center, extents, filter.get(), &ref, nearest)) || ref == 0)
            return 0;
    }
    nearestPoint = FromFloats(nearest);
    if (Vector3::Distance(nearestPoint, source) > maxDistance)
        return 0;
    return ref;
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) const
{
    hit = NavMeshHit{};
    Vector3 p;
    if (NearestPolygon(source, maxDistance, p) == 0)
        return false;
    hit.position = p;
    hit.distance = Vector3::Distance(p, source);
    hit.hit = true;
    return true;
}

int32_t NavMesh::SampleRegion(Vector3 source, float maxDistance, NavMeshHit* hit) const
{
    Vector3 p;
    const uint32_t polygon = NearestPolygon(source, maxDistance, p);
    if (hit != nullptr)
    {
        *hit = NavMeshHit{};
        if (polygon != 0)
        {
            hit->position = p;
            hit->distance = Vector3::Distance(p, source);
            hit->hit = true;
        }
    }
    return polygon != 0 ? RegionOf(polygon) : 0;
}

bool NavMesh::Reachable(Vector3 from, float radiusFrom, Vector3 to, float radiusTo) const
{
    const int32_t a = SampleRegion(from, radiusFrom);
    return a != 0 && a == SampleRegion(to, radiusTo);
}

int32_t NavMesh::RegionOf(uint32_t polygon) const
{
    if (!mesh || polygon == 0 || !mesh->isValidPolyRef(polygon))
        return 0;
    const size_t tile = mesh->decodePolyIdTile(polygon);
    const size_t index = mesh->decodePolyIdPoly(polygon);
    if (tile >= regionBase.size())
        return 0;
    const size_t at = static_cast<size_t>(regionBase[tile]) + index;
    return at < regionLabels.size() ? regionLabels[at] : 0;
}

void NavMesh::Relabel()
{
    ++changeCount;
    ++counts.relabels;
    regionCount = 0;
    regionBase.clear();
    regionLabels.clear();
    if (!mesh)
        return;
    const dtNavMesh* m = mesh;
    const int maxTiles = m->getMaxTiles();
    regionBase.resize(static_cast<size_t>(maxTiles), 0);
    int32_t total = 0;
    for (int i = 0; i < maxTiles; ++i)
    {
        regionBase[static_cast<size_t>(i)] = total;
        const dtMeshTile* tile = m->getTile(i);
        if (tile && tile->header)
            total += tile->header->polyCount;
    }
    regionLabels.resize(static_cast<size_t>(total), 0);
    const auto labelAt = [this, m](dtPolyRef ref) -> int32_t&
    {
        return regionLabels[static_cast<size_t>(regionBase[m->decodePolyIdTile(ref)]) +
                            m->decodePolyIdPoly(ref)];
    };
    // A flood over the polygon links, through the polygons the queries' filter lets a path use.
    for (int i = 0; i < maxTiles; ++i)
    {
        const dtMeshTile* tile = m->getTile(i);
        if (!tile || !tile->header)
            continue;
        const dtPolyRef base = m->getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p)
        {
            const dtPolyRef seed = base | static_cast<dtPolyRef>(p);
            if (labelAt(seed) != 0 || !Passes(*filter, tile->polys[p]))
                continue;
            const int32_t label = ++regionCount;
            labelAt(seed) = label;
            relabelStack.clear();
            relabelStack.push_back(seed);
            while (!relabelStack.empty())
            {
                const dtPolyRef ref = relabelStack.back();
                relabelStack.pop_back();
                const dtMeshTile* t = nullptr;
                const dtPoly* poly = nullptr;
                m->getTileAndPolyByRefUnsafe(ref, &t, &poly);
                for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = t->links[k].next)
                {
                    const dtPolyRef next = t->links[k].ref;
                    if (next == 0 || labelAt(next) != 0)
                        continue;
                    const dtMeshTile* nt = nullptr;
                    const dtPoly* np = nullptr;
                    m->getTileAndPolyByRefUnsafe(next, &nt, &np);
                    (void)nt;
                    if (!Passes(*filter, *np))
                        continue;
                    labelAt(next) = label;
                    relabelStack.push_back(next);
                }
            }
        }
    }
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const
{
    path.ClearCorners();
    if (!query)
        return false;
    ++counts.paths;
    const float extents[3] = {settings.agentRadius * 2.0f, settings.agentHeight + kPathSearchUp,
                              settings.agentRadius * 2.0f};
    float start[3];
    float end[3];
    ToFloats(from, start);
    ToFloats(to, end);
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float startPoint[3];
    float endPoint[3];
    query->findNearestPoly(start, extents, filter.get(), &startRef, startPoint);
    query->findNearestPoly(end, extents, filter.get(), &endRef, endPoint);
    if (startRef == 0)
        return false;

    int polyCount = 0;
    dtStatus status;
    if (endRef == 0)
    {
        // The goal is off the mesh: head for the reachable point nearest to it.
        status = query->findPath(startRef, startRef, startPoint, startPoint, filter.get(), path.polygons,
                                 &polyCount, NavMeshPath::kMaxPolygons);
        status |= DT_PARTIAL_RESULT;
    }
    else
    {
        status = query->findPath(startRef, endRef, startPoint, endPoint, filter.get(), path.polygons,
                                 &polyCount, NavMeshPath::kMaxPolygons);
    }
    if (dtStatusFailed(status) || polyCount == 0)
        return false;
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path.polygons[polyCount - 1] != endRef;
    float goal[3];
    rcVcopy(goal, endRef != 0 ? endPoint : end);
    if (partial)
    {
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(path.polygons[polyCount - 1], goal, closest, nullptr)))
            rcVcopy(goal, closest);
    }
    int cornerCount = 0;
    if (dtStatusFailed(query->findStraightPath(startPoint, goal, path.polygons, polyCount, path.straight,
                                               nullptr, nullptr, &cornerCount, NavMeshPath::kMaxCorners)) ||
        cornerCount == 0)
        return false;
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(FromFloats(&path.straight[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

int32_t NavMesh::AddBoxObstacle(Vector3 center, Vector3 halfExtents, float yawDegrees)
{
    if (!tileCache || obstacles.size() >= static_cast<size_t>(settings.maxObstacles))
    {
        Log::Error("NavMesh: no room for another obstacle");
        return 0;
    }
    Obstacle o;
    o.id = nextObstacleId++;
    o.center = center;
    o.halfExtents = halfExtents;
    o.yaw = yawDegrees;
    obstacles.push_back(o);
    SubmitPendingObstacles();
    return o.id;
}

void NavMesh::RemoveObstacle(int32_t obstacleId)
{
    for (Obstacle& o : obstacles)
    {
        if (o.id == obstacleId)
            o.removeRequested = true;
    }
    SubmitPendingObstacles();
}

int32_t NavMesh::ObstacleCount() const
{
    int32_t n = 0;
    for (const Obstacle& o : obstacles)
        n += o.removeRequested ? 0 : 1;
    return n;
}

void NavMesh::SubmitPendingObstacles()
{
    if (!tileCache)
        return;
    // The tile cache takes a limited number of requests between updates; what it refuses waits here.
    for (Obstacle& o : obstacles)
    {
        if (o.removeRequested)
        {
            if (!o.added || dtStatusSucceed(tileCache->removeObstacle(o.ref)))
            {
                obstaclesChanging = obstaclesChanging || o.added;
                o.id = 0; // done: dropped below
            }
            continue;
        }
        if (o.added)
            continue;
        float c[3];
        float h[3];
        ToFloats(o.center, c);
        // Carve the agent's radius around the box too, so that paths keep the agent clear of it.
        ToFloats(o.halfExtents + Vector3(settings.agentRadius, 0.0f, settings.agentRadius), h);
        dtObstacleRef ref = 0;
        if (dtStatusSucceed(tileCache->addBoxObstacle(c, h, o.yaw * Mathf::Deg2Rad, &ref)))
        {
            o.ref = ref;
            o.added = true;
            obstaclesChanging = true;
        }
    }
    obstacles.erase(
        std::remove_if(obstacles.begin(), obstacles.end(), [](const Obstacle& o) { return o.id == 0; }),
        obstacles.end());
}

bool NavMesh::Update(int32_t maxTileBuilds)
{
    if (!tileCache)
        return true;
    bool upToDate = false;
    // Only tile rebuilds change the polygons, and they follow obstacle requests.
    const bool changing = obstaclesChanging;
    for (int32_t i = 0; i < maxTileBuilds && !upToDate; ++i)
    {
        tileCache->update(0.0f, mesh, &upToDate);
        SubmitPendingObstacles();
    }
    if (changing)
    {
        Relabel();
        if (upToDate)
            obstaclesChanging = false;
    }
    for (const Obstacle& o : obstacles)
    {
        if (!o.added || o.removeRequested)
            return false;
    }
    return upToDate;
}

void NavMesh::FlushObstacles()
{
    // Each update builds at most one tile; bound the loop by the tile count and the obstacles waiting.
    const int32_t bound =
        (tilesX * tilesY * kExpectedLayersPerTile + 1) * (static_cast<int32_t>(obstacles.size()) / 32 + 2);
    for (int32_t i = 0; i < bound; ++i)
    {
        if (Update(1))
            return;
    }
}

} // namespace Engine
