#pragma once
// The territory level's grid of hexagonal cells. Characters walking off their team's territory lay
// trails of temporary cells; coming home captures what the trail closes off together with the team's
// territory; an enemy stepping on a trail cuts it and eliminates the characters whose trail it was. All
// rules run on the battle server from the server's own cell triggers; phones only repaint cells and
// show eliminations from the server's calls, and no phone message names a cell. The manager also hands
// the territory bots their loops (border cells and rings). Cells are looked up in a dense array over
// the grid's bounds, and the working sets of a capture are generation-stamped per cell, so the per-step
// paths do not allocate once their lists have grown. Main thread only.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/room/wire/Value.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
class Material;
class MeshRenderer;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class FloorManagerLevel25;
class ITerritoryFlow;
class PlayerBase;
class ResetBehaviourBase;

class FloorPropertyLevel25 : public Engine::Component
{
public:
    enum class FloorType : int32_t
    {
        None = 0,
        Permanent = 1,
        Occupy = 2,
        Temp = 3,
    };

    // A character entered the cell's trigger (the relay's call).
    void TriggerEnter(Engine::Collider& other);
    // The cell's index as whole numbers.
    int32_t I() const { return static_cast<int32_t>(index.x); }
    int32_t J() const { return static_cast<int32_t>(index.y); }
    bool IsTempOf(int32_t team) const { return floorType == FloorType::Temp && TeamBelong == team; }
    bool IsOwnedBy(int32_t team) const
    {
        return TeamBelong == team && (floorType == FloorType::Occupy || floorType == FloorType::Permanent);
    }

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<FloorManagerLevel25> floorManager;
    Engine::Vector2 index;
    FloorType floorType = FloorType::None;
    int32_t TeamBelong = -1;
    int32_t LastTeamBelong = -1;
    Engine::Ref<Engine::MeshRenderer> MeshRenderer;
    Engine::Ref<Engine::SceneObject> gridGO;
    int32_t nearBySameGroupCount = 0;
    std::vector<Engine::Ref<PlayerBase>> playerPassBy;
    // The cell's place in the manager's dense array (-1 outside the grid).
    int32_t slot = -1;
};

// Forwards what enters the cell's trigger collider to the cell.
class FloorTriggerLevel25 : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<FloorPropertyLevel25> floorProperty;
};

// One character's trail.
class PlayerWayPointGroup
{
public:
    void AddWayPiont(Engine::Vector2 index);
    void ClearWayPoint() { playerWayPoint.clear(); }
    int32_t WayPointCount() const { return static_cast<int32_t>(playerWayPoint.size()); }
    bool Holds(Engine::Vector2 index) const;
    // The position of the index's first occurrence, -1 when absent.
    int32_t FirstAt(Engine::Vector2 index) const;

    std::vector<Engine::Vector2> playerWayPoint;
    int32_t maxI = 0;
    int32_t maxJ = 0;
    int32_t minI = 0;
    int32_t minJ = 0;
};

// One team's trails and the connections between teammates who walked over the same trail cell. Trails
// and connections keep the order in which characters first appeared.
class TeamWayPiontGroup
{
public:
    struct Trail
    {
        Engine::Ref<PlayerBase> character;
        PlayerWayPointGroup way;
    };
    struct Connections
    {
        Engine::Ref<PlayerBase> character;
        std::vector<Engine::Ref<PlayerBase>> mates;
    };

    void InitSection(Engine::Vector2 index);
    void AddWayPiont(PlayerBase& character, Engine::Vector2 index);
    bool CanOccupy(const PlayerBase& character) const;
    void AddConnect(const std::vector<Engine::Ref<PlayerBase>>& passers);
    bool IsConnected(const PlayerBase& first, const PlayerBase& second) const;
    void ClearConnected(const PlayerBase& character);
    // The character's trail, or null.
    PlayerWayPointGroup* TrailOf(const PlayerBase& character);
    const PlayerWayPointGroup* TrailOf(const PlayerBase& character) const;
    // The character's connection list, or null.
    const std::vector<Engine::Ref<PlayerBase>>* ConnectionsOf(const PlayerBase& character) const;

    std::vector<Trail> playerWayDic;
    std::vector<Connections> teammateConnect;
    int32_t maxI = -1;
    int32_t minI = INT32_MAX;
    int32_t maxJ = -1;
    int32_t minJ = INT32_MAX;

private:
    void Widen(Engine::Vector2 index);
    std::vector<Engine::Ref<PlayerBase>>& ListOf(PlayerBase& character);
};

class FloorManagerLevel25 : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    using FloorType = FloorPropertyLevel25::FloorType;

    // Physics layers whose collisions the level switches off: the floor and the territory cells.
    static constexpr int kFloorLayer = 10;
    static constexpr int kTerritoryLayer = 17;
    // Medal rows (read by position): the elimination streak and the capture share.
    static constexpr uint32_t kStreakMedal = 20;
    static constexpr uint32_t kShareMedal = 22;
    // The set-up routines wait one frame after every this many children.
    static constexpr int32_t kChildrenPerFrame = 500;
    // The first border walk waits one frame before every this many steps.
    static constexpr int32_t kStepsPerFrame = 10;
    static constexpr float kBorderRefreshSeconds = 1.0f;
    static constexpr int32_t kBorderRefreshTeams = 4;
    // The revive wait is this much shorter than the flow's revive time.
    static constexpr float kReviveLead = 0.5f;
    static constexpr float kDeathBlendSeconds = 2.0f;
    static constexpr float kChangeModeDelay = 0.5f;
    static constexpr int kFreeLookDeathPriority = 12;
    static constexpr int kFreeLookRestPriority = 8;

    FloorManagerLevel25();
    ~FloorManagerLevel25() override;

    static FloorManagerLevel25* instance;

    void OnCreated() override;
    void OnBegin() override;
    void OnDestroyed() override;

    // ---------------- the grid ----------------
    FloorPropertyLevel25* CellAt(int32_t i, int32_t j) const;
    FloorPropertyLevel25* CellAt(Engine::Vector2 index) const;
    // The six neighbours of (i, j) in their fixed order.
    static std::array<std::pair<int32_t, int32_t>, 6> IndexNearBy(int32_t i, int32_t j);
    // The grid was entered on this peer (the set-up routine finished).
    bool GridReady() const { return _gridReady; }
    int32_t CellCount() const { return static_cast<int32_t>(_cells.size()); }
    TeamWayPiontGroup* GroupOf(int32_t team);

    // ---------------- server rules ----------------
    void ClearFloorWayPiont();
    // The stepping rule.
    void FloorChangeToTemp(FloorPropertyLevel25& cell, PlayerBase& character);
    void OccupyFloor(PlayerBase& character);
    void DisChangeFloor(FloorPropertyLevel25& cell, PlayerBase& by);
    // The death routine of a victim with its respawn component.
    void DoReset(ResetBehaviourBase& respawn, PlayerBase& by);
    bool IsWaitingRevive(int32_t playerNr) const;

    // ---------------- bot paths (server) ----------------
    // World positions: the border cell first, then the ring; empty for no path.
    std::vector<Engine::Vector3> getPath(PlayerBase& character);
    std::array<Engine::Vector2, 12> getCirclePath(Engine::Vector2 index);
    void AI_Init();
    bool EdgeOr(FloorPropertyLevel25& cell);
    // Rebuilds one team's border list along the border (the refresh cycle's step).
    void updateTeamEdgeList(int32_t team);
    const std::vector<Engine::Vector2>* EdgesOf(int32_t team) const;

    // ---------------- client handlers ----------------
    void RpcFloorChangeToTemp(Corvid::Network::CorvidVector2 index, int32_t team);
    void RpcFloorChangeToOccupy(int32_t team, const Corvid::Network::ObjectArray& cells);
    void RpcFloorChangeToNone(Corvid::Network::CorvidVector2 index);
    void ClientShowGhostEffect(int32_t viewId);
    void ChangeCamera(int32_t victimViewId, int32_t byViewId);
    void PlayerBreakOccupy(int32_t victimViewId, int32_t byViewId);
    void ResetCamera();

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    std::map<int32_t, TeamWayPiontGroup> playerWayPointMap;
    std::vector<Engine::Color> permanentColors;
    std::vector<Engine::Color> occupyColors;
    std::vector<Engine::Color> tempColors;
    // The looks of the colours, one shared material per colour in the same order.
    std::vector<std::shared_ptr<Engine::Material>> permanentMaterialPropertyBlocks;
    std::vector<std::shared_ptr<Engine::Material>> occupyMaterialPropertyBlocks;
    std::vector<std::shared_ptr<Engine::Material>> tempMaterialPropertyBlocks;
    std::string ColorReference = "_BaseColor";
    float floorSize = 1.0f;
    bool canOccupyFloor = false;
    int32_t maxFloorCount = 0;
    std::vector<int32_t> deathPlayerNR;
    std::map<int32_t, int32_t> MultiKillNumber;
    Engine::Ref<Engine::Transform> deadPoint;
    int32_t maxI = -1;
    int32_t maxJ = -1;
    int32_t minI = -1;
    int32_t minJ = -1;
    std::map<int32_t, std::vector<Engine::Vector2>> teamEdgeList;
    std::map<int32_t, Engine::Vector2> teamKeepList;
    std::vector<Engine::Vector2> _allDirections;

    CORVID_RPC_CLASS(FloorManagerLevel25, NetworkBehaviorAdapter,
                     CORVID_RPC_SERVER_ONLY(RpcFloorChangeToTemp),
                     CORVID_RPC_SERVER_ONLY(RpcFloorChangeToOccupy),
                     CORVID_RPC_SERVER_ONLY(RpcFloorChangeToNone),
                     CORVID_RPC_SERVER_ONLY(ClientShowGhostEffect), CORVID_RPC_SERVER_ONLY(ChangeCamera),
                     CORVID_RPC_SERVER_ONLY(PlayerBreakOccupy))

private:
    Engine::Routine ServerSetUp();
    Engine::Routine ClientSetUp();
    Engine::Routine BorderWalk();
    Engine::Routine AIBrain();
    Engine::Routine DeathRoutine(Engine::Ref<PlayerBase> victim, Engine::Ref<ResetBehaviourBase> respawn);
    Engine::Routine CameraRoutine();
    Engine::Routine ChangeModeLater();
    void BuildBlocks();
    // Fills the dense array and the cell list (child order) from the children.
    void EnterCells();
    void BuildDirections();
    // One step of the first border walk, and of the refresh.
    void recursionGetEdge(int32_t i, int32_t j, int32_t team);
    void useEdgeGetEdge(int32_t i, int32_t j, int32_t team);
    void WalkFrom(int32_t team, bool alongBorder);

    // The capture's parts.
    void FloodFrom(FloorPropertyLevel25& start, PlayerBase& character, int32_t team,
                   TeamWayPiontGroup& group);
    void CheckNearByFloor(int32_t i, int32_t j, PlayerBase& character, int32_t team,
                          TeamWayPiontGroup& group);
    void AddTeammateFloorNearBy(TeamWayPiontGroup& group);
    void SetOtherTeamScoreAndTurnFloorToIndex(PlayerBase& character, int32_t team, TeamWayPiontGroup& group);
    void Eliminate(PlayerBase& victim, PlayerBase& by);
    void LogFail(PlayerBase& character, int32_t team, int32_t trailLength);
    void LogGoal(PlayerBase& character, int32_t team, int32_t points, int32_t emptyPoints);
    void AwardIfRow(PlayerBase& character, uint32_t medal, bool (*passes)(int32_t value, double measure),
                    double measure);
    void AddGroupPoint(int32_t points, int32_t team);

    // Looks on this peer's headless material state.
    void PaintTemp(FloorPropertyLevel25& cell, int32_t team);
    void PaintOccupy(FloorPropertyLevel25& cell, int32_t team);
    void PaintPermanent(FloorPropertyLevel25& cell, int32_t team);
    void PaintNone(FloorPropertyLevel25& cell);
    void Paint(FloorPropertyLevel25& cell, const std::vector<std::shared_ptr<Engine::Material>>& blocks,
               int32_t team);
    void SendTemp(FloorPropertyLevel25& cell, int32_t team);
    void SendNone(FloorPropertyLevel25& cell);
    void SendOccupy(int32_t team);

    bool Stamped(const std::vector<uint32_t>& stamps, int32_t slot, uint32_t generation) const
    {
        return slot >= 0 && stamps[static_cast<size_t>(slot)] == generation;
    }
    static void Stamp(std::vector<uint32_t>& stamps, int32_t slot, uint32_t generation)
    {
        stamps[static_cast<size_t>(slot)] = generation;
    }

    // The dense array over the grid's bounds.
    std::vector<FloorPropertyLevel25*> _grid;
    int32_t _gridMinI = 0;
    int32_t _gridMinJ = 0;
    int32_t _gridColumns = 0;
    int32_t _gridRows = 0;
    std::vector<FloorPropertyLevel25*> _cells;
    bool _gridReady = false;
    int32_t _configuredMaxFloorCount = 0;

    // The capture's working sets (per-cell stamps of a generation).
    std::vector<uint32_t> _captured;
    std::vector<uint32_t> _closed;
    std::vector<uint32_t> _visited;
    std::vector<uint32_t> _inTrail;
    std::vector<uint32_t> _teammate;
    uint32_t _generation = 0;
    uint32_t _floodGeneration = 0;
    bool _regionEnclosed = true;
    std::vector<FloorPropertyLevel25*> CanOccupyFloor;
    std::vector<FloorPropertyLevel25*> TeammateFloor;
    std::vector<FloorPropertyLevel25*> ChekingFloor;
    std::vector<FloorPropertyLevel25*> _region;
    std::vector<PlayerBase*> _victims;
    struct Candidate
    {
        PlayerBase* character;
        Engine::Vector3 at;
        bool near;
    };
    std::vector<Candidate> _candidates;
    std::vector<std::pair<PlayerBase*, int32_t>> _lastOnTrail;
    std::array<int32_t, 8> _losses{};
    Corvid::Network::ObjectArray _sentCells;

    // The border walks.
    std::vector<uint32_t> _edgeVisited;
    uint32_t _edgeGeneration = 0;
    std::vector<FloorPropertyLevel25*> _edgeQueue;
    std::vector<uint32_t> _walkVisited;
    uint32_t _walkGeneration = 0;
    std::vector<FloorPropertyLevel25*> _walkQueue;
    int32_t _nextRefreshTeam = 0;
    Engine::Ref<PlayerBase> _cameraVictim;

    uint64_t _gameStartSubscription = 0;
};

} // namespace Wobbly
