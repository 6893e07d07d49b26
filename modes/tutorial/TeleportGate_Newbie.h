#pragma once
// The tutorial's gate volume: a player who falls in is sent back to the last group of save points a set
// number of times (`teleportTime`, counted for the whole gate) and from then on to the next group, with
// the level's event raised each time; the guide falling in is put back on its road without counting.
// Server only; a bot is told by its roster record. Main thread only.
#include "engine/scene/Ref.h"
#include "gear/core/LevelEventList.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
class Collider;
class FieldVisitor;
class ObjectTemplate;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;
class SavePointGroup;

class TeleportGate_Newbie : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    static constexpr const char* TypeName = "TeleportGate_Newbie";

    void OnTriggerEnter(Engine::Collider& other) override;
    void SetPlayerSavePoint(Corvid::Network::CorvidNetworkView& view);
    void Fields(Engine::FieldVisitor& f);

    int32_t teleportTime = 2;
    Engine::Ref<SavePointGroup> lastPointGroup;
    Engine::Ref<SavePointGroup> nextPointGroup;
    // Address of the effect's template shown at the entering character.
    std::string inEffect;
    OnTeleportEvent teleportEvent;
    int32_t enterTimeCount = 0;

    CORVID_RPC_CLASS(TeleportGate_Newbie, NetworkBehaviorAdapter)

private:
    void ShowEffect(const PlayerBase& character);
    std::shared_ptr<const Engine::ObjectTemplate> _effectTemplate;
};

} // namespace Wobbly
