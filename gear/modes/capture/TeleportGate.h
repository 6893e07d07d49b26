#pragma once
// A trigger volume that sends a character to another part of the level: on the battle server during play
// it switches the character's save-point group to the gate's group and half a second later resets the
// character onto it; the clients play the gate's effect and learn a human's new group by remote call.
// `TeleportGate_Team` is a home-base gate of the bulb levels: only its team's members pass, and each
// passage first scores for the team on the bulb flow. A character whose reset from this gate is still
// pending passes untouched (each of its colliders enters, and would score or restart the reset again).
// Neither gate has synchronised fields. Main thread only.
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
class ObjectTemplate;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;
class ResetBehaviourBase;
class SavePointGroup;

class TeleportGate : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    static constexpr float kResetDelay = 0.5f;

    void OnTriggerEnter(Engine::Collider& other) override;

    // The character of the view gets the gate's save-point group, when it has a respawn behaviour.
    void SetPlayerSavePoint(Corvid::Network::CorvidNetworkView& view);
    // Client handlers.
    void RpcSpawnEffectClient(int32_t viewId);
    void RpcSetPlayerSavePointClient(int32_t viewId);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<SavePointGroup> pointGroup;
    // Address of the effect's template (clients).
    std::string effect;

    CORVID_RPC_CLASS(TeleportGate, NetworkBehaviorAdapter, CORVID_RPC(RpcSpawnEffectClient),
                     CORVID_RPC(RpcSetPlayerSavePointClient))

protected:
    // The entry of a character on the server while the level plays.
    void Teleport(PlayerBase& character, ResetBehaviourBase* respawn);
    // True while the character's reset from this gate is pending; `now` drops expired entries.
    bool ResetPending(const PlayerBase& character);
    static PlayerBase* CharacterOf(Engine::Collider& other);
    static ResetBehaviourBase* RespawnOf(PlayerBase& character);

private:
    std::vector<std::pair<Engine::Ref<PlayerBase>, float>> _pending;
    std::shared_ptr<const Engine::ObjectTemplate> _effectTemplate;
};

class TeleportGate_Team : public TeleportGate
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& f);

    int32_t teamId = 0;

    CORVID_RPC_CLASS(TeleportGate_Team, TeleportGate)
};

} // namespace Wobbly
