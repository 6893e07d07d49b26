#pragma once
// A bomb of the pass-the-bomb level: it rides on its carrier at `positionOffset` on every peer. On the
// server, a character without a bomb that stays in the bomb's trigger takes it over once the carrier
// has held it for `canGiveTimer`; the phones learn the new carrier by "RpcTransmitBomb".
// Only the gear base's fields are synchronised. Main thread only.
#include "engine/math/Vector3.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>
#include <optional>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class PlayerBase;

class BombInLevel24 : public _CorvidGearBase
{
public:
    void OnFrame() override;
    // Replaces the base's stay handling: the server's hand-over test.
    void TriggerStay(Engine::Collider& collider) override;

    // Server: the carrier by player number.
    void Init(int32_t playerNr, Engine::Vector3 offset);
    // Client: the carrier's networked object, or none.
    void Init(int32_t playerNr, std::optional<int32_t> carrierViewId, Engine::Vector3 offset);
    void CharactorEnter(PlayerBase& character);
    void GivenBombToOther() { canGiveToOther = true; }
    void RpcTransmitBomb(int32_t viewId);

    void Fields(Engine::FieldVisitor& f);

    float canGiveTimer = 1.0f;
    int32_t ownerNrId = 0;
    bool canGiveToOther = false;
    Engine::Vector3 positionOffset;

    CORVID_RPC_CLASS(BombInLevel24, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcTransmitBomb))

private:
    void Ride(Engine::SceneObject* carrier);
    void Lock();
};

} // namespace Wobbly
