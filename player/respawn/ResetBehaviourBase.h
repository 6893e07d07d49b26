#pragma once
// The respawn of one character: where it comes back to (its current save point and, once it crossed
// one, its save-point group) and, on the server's word, bringing it back there after a fall: the
// character vanishes, a revive effect plays, and `resetDelay` seconds later it stands on a save point,
// in control again. The server decides when and where; the clients hide and show the character.
// `PlayerResetBehaviour` resets humans, `AIResetBehaviour` bots.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/CharacterServices.h"
#include "player/respawn/SavePoint.h"
#include "player/respawn/SavePointGroup.h"

#include <cstdint>

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class PlayerBase;

class ResetBehaviourBase : public Corvid::Network::NetworkBehaviorAdapter, public ICharacterRespawn
{
public:
    static constexpr float kDefaultResetDelay = 0.7f;
    // A human reset holds its lock at least this long.
    static constexpr float kResetLockSeconds = 2.0f;
    // Clients keep a character hidden this much longer than the reset delay.
    static constexpr float kHideExtraSeconds = 0.3f;
    // Save-point detection: a sphere swept down from the character.
    static constexpr float kDetectRadius = 1.0f;
    static constexpr float kDetectDepth = 10.0f;

    ResetBehaviourBase();
    ~ResetBehaviourBase() override;

    void Fields(Engine::FieldVisitor& f);

    // ---------------- virtual operations ----------------
    // Server: start a reset now. The base only re-detects the save point below the character.
    virtual void DoReset();
    // Moves the character onto its save point at once, where this peer has authority over it.
    virtual void ResetPlayerPosition();
    // The character entered a new save-point group (clients).
    virtual void OnSaveGroupEntered() {}

    // ---------------- operations ----------------
    // Server: a reset after `delay` seconds (started on this behaviour); nothing elsewhere.
    Engine::RoutineHandle WaitToReset(float delay);
    // Null arguments are ignored.
    void SetSavePoint(SavePoint* point);
    void SetSaveGroup(SavePointGroup* group);
    void ClearSaveGroup();
    // The current save point's index; 0 without one.
    int32_t GetSavePointIndex() const;
    void GenerateSavePoints();
    // The walker's position-only teleport onto the save point.
    void ResetPositionOnlyToSavePoint();
    SavePoint* CurrentSavePoint() const { return savePoint.Get(); }
    SavePointGroup* CurrentSaveGroup() const { return saveGroup.Get(); }
    bool IsReseting() const { return reseting; }

    // ---------------- ICharacterRespawn ----------------
    void ResetPositionToStartOrSave() override { ResetPlayerPosition(); }
    void ClearSaveGroupAndRegenerate() override
    {
        ClearSaveGroup();
        GenerateSavePoints();
    }
    int32_t SaveGroupIndex() const override { return GetSavePointIndex(); }

    // ---------------- hooks ----------------
    void OnBegin() override;
    void OnDeactivated() override;
    // Entering a save-point group or a start point, on every peer.
    void OnTriggerEnter(Engine::Collider& other) override;

    // ---------------- fields ----------------
    // True while a reset of this character runs; only the human reset sets it and honours it.
    bool reseting = false;
    float resetDelay = kDefaultResetDelay;
    Engine::Ref<SavePoint> savePoint;
    Engine::Ref<SavePointGroup> saveGroup;
    Engine::Ref<AdvancedWalkerController> _controller;
    Engine::Ref<PlayerBase> selfPlayer;
    bool _needResetNamePanel = false;

    CORVID_RPC_CLASS(ResetBehaviourBase, NetworkBehaviorAdapter)

protected:
    AdvancedWalkerController* Controller();
    PlayerBase* SelfPlayer();
    bool IsBotCharacter() const;
    // The point of a reset: a free point of the group when the character has one (id = its child
    // index), else the current save point (id -1). False when there is no point at all.
    bool ChoosePoint(int32_t& pointId);
    // A client takes the point the server chose from its own copy of the group.
    void TakePoint(int32_t pointId);
    void FlagTeleport();
    // Hides the character for the reset delay and 0.3 s more, its name panel too.
    Engine::Routine HideAndResumeSkin();
    void SetRenderersVisible(bool visible);

private:
    Engine::Routine WaitToResetRoutine(float delay);
};

} // namespace Wobbly
