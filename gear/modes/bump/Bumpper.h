#pragma once
// One bull in its gate of a bumper arena. On the battle server it dashes its physics root in a straight
// line to its target and snaps home when the dash ends (flagged as a teleport, so phones jump rather
// than sweep back across the arena); characters it touches are dragged with twice its displacement
// each physics step, on the peer that simulates each character (the server for bots and command-driven
// humans, a phone for its own character otherwise). Phones play the warning before a dash (the bull
// shows, the gate door opens, the bull rears and an effect runs ahead under the floor) and report each
// touching human player to analytics about once a second. The bull adds no synchronised fields; its
// motion travels in its transform synchronisation. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Engine
{
class Animator;
class Collider;
class ObjectTemplate;
} // namespace Engine

namespace Corvid::Network
{
class SyncTransform;
}

namespace Wobbly
{

// The dash target of a bull; `ease` and `moveDuration` are authored but play no part.
struct BumpProperty
{
    Engine::Vector3 position;
    int32_t ease = 0;
    float moveDuration = 0.0f;
    void Fields(Engine::FieldVisitor& f);
};

class Bumpper : public CorvidGearBase
{
public:
    static constexpr const char* kBullName = "Bumpper_Bull";
    static constexpr float kDoorFirstDelay = 0.3f;
    static constexpr float kAnalyticsInterval = 1.0f;

    ~Bumpper() override;

    void OnStartInit() override;
    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    bool IsWaiting(float min, float max) override;
    // Every peer: a new record's drag reference is the physics root's position where the record is
    // made (a command-driven human gets no entry hook on the server and would be dragged from the
    // world's origin).
    void CharacterEnter() override;
    void OnDestroyed() override;

    // The dash of `duration` seconds (server).
    virtual void StartMove(float duration);
    // Waits `delay` seconds, then dashes.
    Engine::Routine StartMoveIEnum(float delay, float duration);
    void StartMoveDelayDuration(float delay, float duration);
    // Clients: the warning after `delay` seconds.
    void StartAlarmEffectDelay(float delay);
    void StartAlarmEffect();
    // The model shown or hidden, the collider enabled or disabled to match.
    void SetBullVisible(bool value);
    void TriggerBullJump();
    void StartRecordTime();

    Engine::SceneObject* PhysicsRoot() const { return PY_root.Get(); }
    // Players written to the event log by this bull.
    size_t LoggedPlayers() const { return alreadyAcPlayer.size(); }

    void Fields(Engine::FieldVisitor& f);

    BumpProperty bumpperProperty;
    Engine::Vector3 originPos;
    Engine::Vector3 offset;
    Engine::Ref<Corvid::Network::SyncTransform> syncTrans;
    Engine::Ref<Engine::Animator> alarmDoorAnimator;
    Engine::Ref<Engine::Animator> bullAnimator;
    Engine::Ref<Engine::SceneObject> bullModel;
    Engine::Ref<Engine::Collider> collider;
    float _dashStrengh = 2.0f;
    float gameTime = -1.0f;
    Engine::Tween tween;
    int32_t _index = 0;
    // Address of the warning effect's template.
    std::string alarmEffect;
    float alarmMoveDuration = 1.0f;
    float alarmY_axisOffset = -4.49f;
    // Clients: seconds since each touching player's last report, by character object id.
    std::map<int32_t, float> playerCanAnalytics;

    CORVID_RPC_CLASS(Bumpper, CorvidGearBase)

protected:
    // The end of a dash: home with the teleport flag, the model idles.
    virtual void OnDashComplete();
    void ReadHome();

private:
    Engine::Routine DoorRoutine(float firstDelay);
    void LogBump(PlayerInfo& record);
    void ReportContact(const Engine::SceneObject& character);

    // Character object ids already logged.
    std::set<int32_t> alreadyAcPlayer;
    uint64_t _gameStartSubscription = 0;
    std::shared_ptr<const Engine::ObjectTemplate> _alarmTemplate;
};

} // namespace Wobbly
