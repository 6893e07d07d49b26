#pragma once
// The monster that chases the players along a survive course. It waits a few seconds after the game
// starts, then runs along the current stage's direction at a speed that grows at each stage entry (its
// trigger volume, MonsterTrigger, hands it from stage to stage). Each peer moves it between entries;
// the server sends its direction, position and speed at every entry. On the server a check every 0.2 s
// eats every player 3 units behind it or 10 below it; the survive rule object eliminates them. Each
// stage has an eat budget: once that many players were eaten there, the monster stops for a while.
// `Monster` attacks while it waits and shows a sweat effect over the hindmost player on phones;
// `MonsterLevel31` opens the stage's gate instead and takes each stage's own speed on entry.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class ObjectTemplate;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class Hotstage;
class PlayerBase;

class ChasingMonster : public CorvidGearBase
{
public:
    static constexpr float kCheckInterval = 0.2f;
    static constexpr float kBehind = 3.0f;
    static constexpr float kBelow = 10.0f;
    static constexpr float kSweatInterval = 0.1f;

    ~ChasingMonster() override;

    void InitGearServer() override;
    void InitGearClient() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void OnActivated() override;

    void Init();
    Engine::Vector3 Direction() const { return direction; }
    // Stores the direction; the server sends it with the monster's position.
    void SetDirection(Engine::Vector3 value);
    void SetSpeed(float value);
    // The next step of `accelerations` plus `acceleration` per earlier entry into a stage of kind `key`.
    void AddSpeed(int32_t key);
    // Server: counts the eat on the stage the character is on; a full stage stops the monster.
    void EatOnePerson(PlayerBase& character);
    // The server's check of every playing character (run every 0.2 s while the level plays).
    void CheckPlayers();
    // The server's part of the trigger's stage entry.
    virtual void EnterStage(Hotstage& stage);
    // The stage the eat of a character counts for, or none.
    Hotstage* EatStage(PlayerBase& character) const;

    void RpcSetDirectionClient(Engine::Vector3 value, Engine::Vector3 position);
    void RpcSetSpeedClient(float value);

    void Fields(Engine::FieldVisitor& f);

    float beforeStart = 5.0f;
    float speed = 1.0f; // synchronised
    std::string sweatingTemplate;
    bool checkPlayerPosition = true;
    float tickTime = 0.0f;
    bool hasStarted = false;
    Engine::Vector3 direction = Engine::Vector3::Forward();
    std::vector<Engine::Vector2> eatAndWaitings;
    Engine::Ref<Hotstage> nextStage;
    Engine::Ref<Hotstage> lastStage;
    float acceleration = 0.2f;
    std::map<int32_t, int32_t> stageCount;
    std::vector<float> accelerations;
    int32_t stageNum = 0;

    CORVID_RPC_CLASS(ChasingMonster, CorvidGearBase, CORVID_RPC(RpcSetDirectionClient),
                     CORVID_RPC(RpcSetSpeedClient))

protected:
    // The start wait is over (first moving frame).
    virtual void WaitOver() {}
    // A character caught by the position check, before its elimination.
    virtual void Caught(PlayerBase& character) { (void)character; }
    virtual void AfterEat() {}
    // The stop of a full stage begins / ends.
    virtual void FullBegin(Hotstage* stage) { (void)stage; }
    virtual void FullEnd(Hotstage* stage) { (void)stage; }
    virtual void ClientStart() {}
    void Move(float deltaTime);

private:
    Engine::Routine WaitToInit();
    Engine::Routine CheckPlayersPosition();
    Engine::Routine FullAndWait(float seconds, Engine::Ref<Hotstage> stage);
    Engine::Routine UpdateSweating();

    uint64_t _clientStart = 0;
    bool _subscribed = false;
    bool _serverStarted = false;
    std::vector<PlayerBase*> _caught;
    std::vector<Engine::Ref<Engine::SceneObject>> _players;
    Engine::Ref<Engine::SceneObject> _sweatOver;
    Engine::SceneObject* _sweat = nullptr;
    std::shared_ptr<const Engine::ObjectTemplate> _sweatTemplate;
};

class Monster : public ChasingMonster
{
public:
    void DoAnimator(const std::string& state);
    void OpenColliderArea(bool open);
    void RpcDoAnimator(const std::string& state);
    void RpcOpenColliderArea(bool open);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::SceneObject> ColliderArea;
    bool _endWait = false;

    CORVID_RPC_CLASS(Monster, ChasingMonster, CORVID_RPC_SERVER_ONLY(RpcDoAnimator),
                     CORVID_RPC_SERVER_ONLY(RpcOpenColliderArea))

protected:
    void WaitOver() override;
    void Caught(PlayerBase& character) override;
    void AfterEat() override;
    void FullBegin(Hotstage* stage) override;
    void FullEnd(Hotstage* stage) override;

private:
    void Attack(const char* state, bool open);
};

class MonsterLevel31 : public ChasingMonster
{
public:
    void EnterStage(Hotstage& stage) override;
    void Fields(Engine::FieldVisitor& f) { ChasingMonster::Fields(f); }

    CORVID_RPC_CLASS(MonsterLevel31, ChasingMonster)

protected:
    void FullBegin(Hotstage* stage) override;
    void ClientStart() override;
};

} // namespace Wobbly
