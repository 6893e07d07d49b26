#pragma once
// A one-way door between two survive stages. Characters walk through it towards larger z; once one has
// passed, the door's solid collider blocks it (and its ragdoll) on the way back, on the peer that moves
// it: bots on the server, the own player on its phone. Everyone else passes through. Passing reveals
// the next stage to the player, and on the server feeds the pass statistics and the event log.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/FloorGearLinks.h"
#include "match/common/GameEventAdapter.h"

#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
struct Contact;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

// The stage clock finds the door through its one-way mark.
class SingleWayDoor : public CorvidGearBase, public IOneWayDoor
{
public:
    using CharacterEnterEvent = GameEvent<>;

    void InitGearServer() override;
    void InitGearClient() override;
    void CharacterEnter() override;
    void InitSingleDoorTrigger();

    void Fields(Engine::FieldVisitor& f);

    CharacterEnterEvent characterEnter{"SingleWayDoor.characterEnter"};
    bool openSingleDoorTrigger = true; // synchronised

    CORVID_RPC_CLASS(SingleWayDoor, CorvidGearBase)
};

class SingleWayDoorTrigger : public Engine::Component
{
public:
    static constexpr int32_t kCharacterLayer = 8;
    static constexpr int32_t kRagdollLayer = 12;
    static constexpr int32_t kWoodLogStage = 2;
    static constexpr const char* kBlockTag = "HotStageBlock";

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    // Contacts of the solid collider (a child of this object's body, or on this object).
    void OnContactEnter(const Engine::Contact& contact) override;

    bool personThroughStage(PlayerBase* player) const;
    void ShowHotStageBlocks();

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::Collider> collider;
    Engine::Ref<Engine::Collider> trigger;
    std::vector<Engine::Ref<PlayerBase>> hitPlayers;
    std::vector<Engine::Ref<PlayerBase>> enterPlayers;
    bool isFirstPeople = true;
    bool isOneWay = true;

private:
    static bool Contains(const std::vector<Engine::Ref<PlayerBase>>& list, const PlayerBase* player);
    void IgnoreByTrigger(Engine::Collider& other);
    void IgnoreBySolid(Engine::Collider& other, bool ignore);
};

} // namespace Wobbly
