#pragma once
// The pass-the-bomb level's cycles, on the server: at the game start and five seconds after each
// explosion a share of the playing characters gets a bomb, drawn without replacement; the fuse runs a
// random time, glowing the bombs red on the phones in its last five seconds; at the explosion every
// carrier is thrown and recorded as a loser, and taken out of play a second later. The last cycle leaves
// `WinnerNumber` characters and ends the level. Cycles run only while the level plays: when it ends, by
// the last cycle, its clock or its leavers, the running cycle ends with it and its bombs are destroyed,
// so that nothing explodes, passes or eliminates afterwards and no later level inherits a bomb.
// Main thread only.
#include "engine/math/Vector3.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/room/wire/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Material;
} // namespace Engine

namespace Wobbly
{

class BombCreatorLevel24 : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    // Thrown carriers do not collide with one another on this layer.
    static constexpr int32_t kThrownLayer = 17;
    static constexpr float kRedSeconds = 5.0f;

    void OnStartInit() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Server: one cycle's placement.
    void CreatBomb();
    void Explode();
    void KillBombCarriers();
    void ResetMaterial();
    // The bomb count of a cycle over `playing` characters; sets `isOver` for the last cycle.
    int32_t CycleBombCount(int32_t playing);
    // Whether the level plays (its rule object is in Gaming): the only time bombs act.
    static bool LevelPlays();

    // Client handlers.
    // The carrier's view id is an int, or nothing when the carrier has no network view.
    void RpcInitBomb(int32_t bombViewId, const Corvid::Network::Value& carrierViewId, int32_t playerNr);
    void RpcComRed(float remaining);
    void RpcResetMaterial();

    void Fields(Engine::FieldVisitor& f);

    std::string BombTemplate;
    Engine::Vector3 OffsetForPlayer;
    int32_t WinnerNumber = 1;
    float InstantiateBombPercent = 0.3f;
    float MinExplodeTime = 10.0f;
    float MaxExplodeTime = 20.0f;
    float curExplodeTime = 0.0f;
    std::shared_ptr<Engine::Material> BombMaterial;
    bool isOver = false;
    bool startCountDown = false;

    static inline std::vector<int32_t> bombCarriers;
    static inline std::vector<int32_t> bombViewId;

    CORVID_RPC_CLASS(BombCreatorLevel24, NetworkBehaviorAdapter, CORVID_RPC_SERVER_ONLY(RpcInitBomb),
                     CORVID_RPC_SERVER_ONLY(RpcComRed), CORVID_RPC_SERVER_ONLY(RpcResetMaterial))

private:
    void Glow(float k);
    void ApplyReset();
    void DestroyBombs();
    // The level no longer plays: the running cycle, its pending steps and its bombs go.
    void EndCycles();

    GameEvent<>::Subscription _gameStart = 0;
    // A cycle has run since the game start and has not been ended with the level.
    bool _cycling = false;
};

} // namespace Wobbly
