#pragma once
// The server's record of which storeys of a tower level each player has stood on, and the marker that
// tells a floor tile its storey. The manager exists on the server only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Wobbly
{

class PlayerBase;

enum class FloorLevel : int32_t
{
    Zero = 0,
    First = 1,
    Second = 2,
    Third = 3,
    Fourth = 4,
    Fifth = 5,
    Sixth = 6,
};

// Sits on a parent of each floor tile of a tower level.
class BrokenFloorLevel : public Engine::Component
{
public:
    void Fields(Engine::FieldVisitor& f);

    FloorLevel CurrentFloor = FloorLevel::Zero;
};

class BrokenFloorManager : public CorvidGearBase
{
public:
    // Medal configuration row (counting from 0) whose value is the storeys a player must skip.
    static constexpr size_t kCrossFloorConfigRow = 25;

    // A player's storeys in the order first stood on, each once, with its count.
    using FloorCounts = std::vector<std::pair<FloorLevel, int32_t>>;

    static BrokenFloorManager* Instance();

    void OnCreated() override;
    void OnDestroyed() override;
    void InitGearServer() override;

    void AddFloor(PlayerBase* pb, FloorLevel fl, int32_t num);
    int32_t GetPlayerFloorLevelNum(PlayerBase* pb, FloorLevel fl) const;
    bool IsCrossFloorGreaterFive(PlayerBase* pb, int32_t currentFloor) const;
    // The game start: every playing character gets `Zero` -> 0.
    void OnGameStart();
    // Adds a player as the game start does (the roster's playing list).
    void AddPlayer(PlayerBase* pb);

    std::vector<std::pair<Engine::Ref<PlayerBase>, FloorCounts>> playerPassFloor;

    CORVID_RPC_CLASS(BrokenFloorManager, CorvidGearBase)

private:
    FloorCounts* Find(PlayerBase* pb);
    const FloorCounts* Find(PlayerBase* pb) const;

    static Engine::Ref<BrokenFloorManager> instance;
    uint64_t gameStart = 0;
};

} // namespace Wobbly
