#pragma once
// The scripted tutorial level (flow type Newbie): one new player, led by a guide character through five
// rooms that teach looking, moving, jumping, attacking and items. The base's level state machine runs
// as for any level; its Gaming state lasts until the step script sets `finished`. The script is one
// routine per numbered step, started by Process (only forward) and ForceProcess (side dialogues and the
// item loops), by the presenter's tap callbacks, by the intro text and by the level's authored events.
//
// The flow needs a local player: it runs on a host (authority and client in one process), creates the
// guide and, through the rooms, the guards over the network, and on a dedicated server never leaves its
// first wait. Progress is kept per room through the hot-fix bridge; each finished step goes to analytics
// as "100.0.0.0.11450"; the end sends one battle-finish report to the backend gateway. That report is
// only the phone's claim: its receiver must trust the login, not it. Main thread only.
#include "engine/animation/SignalReceiver.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/LevelEventList.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "match/CorvidGameFlowManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Camera;
class Material;
class SceneObject;
class Transform;
} // namespace Engine

namespace Halberd::Battle
{
class BattleFinishReq;
}

namespace Wobbly
{

class AdvancedWalkerController;
class Bulb;
class GuideCharacterInput;
class ITextScriptPresenter;
class NewbieRoom;
class PlayerItemBehaviour;

class CorvidGameFlowManager_Newbie : public CorvidGameFlowManager,
                                     public INewbieFlow,
                                     public Engine::SignalReceiver,
                                     public IArgumentSignalReceiver
{
public:
    static constexpr const char* TypeName = "CorvidGameFlowManager_Newbie";
    static constexpr const char* kGuideTemplate = "Player_Guide";
    static constexpr const char* kStepEvent = "100.0.0.0.11450";
    static constexpr const char* kFinishRoute = "halberd.newbie.battlefinish";
    static constexpr int32_t kFirstStep = 10001;
    static constexpr int32_t kLastStepReport = 15020;
    static constexpr int32_t kLastMainStep = 87999;
    static constexpr float kTurnStep = 15.0f;
    // A guide stuck this long in one "wait stopped" is put back on its road point (once per wait).
    static constexpr float kGuideStuckSeconds = 20.0f;

    // Observers of the reports (the host prints them): the step text of each step report and the finish
    // request as it is handed to the gateway link. Called besides the analytics and the gateway.
    static inline std::function<void(int32_t userId, const std::string& step)> OnStepReported;
    static inline std::function<void(const Halberd::Battle::BattleFinishReq& request)> OnFinishReported;

    // ---------------- level-flow steps ----------------
    void Init() override;
    void Deinit() override {}
    void OnCreate() override;
    bool WaitUntilInit() override { return true; }
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void DoCameraAnimation() override {}
    void DoCount() override {}
    void DoGameOver() override;
    bool Flow() override { return finished; }

    // ---------------- public operations ----------------
    void Process(int32_t step);
    void ForceProcess(int32_t step);
    void SetGuideNextTarget();
    void SetGuideRoadPoints(const std::vector<Engine::Ref<Engine::Transform>>& points);
    void CharacterEnterLastStage();
    void ResetGuide();
    std::shared_ptr<Engine::Material> BulbEmissionMateral() const { return bulbEmission; }

    // ---- INewbieFlow ----
    std::shared_ptr<Engine::Material> bulbEmissionMateral() const override { return bulbEmission; }

    // Level events and timeline signals: "Process 12006", "ForceProcess 88001" (the step after a space)
    // and "CharacterEnterLastStage"; an event-list listener gives the step as its authored argument.
    bool OnSignal(std::string_view signalName) override;
    bool OnSignal(std::string_view signalName, int32_t argument) override;

    // ---------------- internal operations (the step script's) ----------------
    void SetupRooms();
    int32_t Read();
    void Save(int32_t roomIndex);
    void Log(const std::string& step);
    void LockPlayer();
    void UnlockPlayer();
    void UnlockPlayer(int32_t state);
    void InstantiateGuide();
    Engine::Transform* GetNextRoadPoint();
    Engine::Transform* GetCurrentRoadPoint() const;
    void SetGuideCurrentTarget();
    void SetGuideNextItemBox();
    void GuideLookAtNextTarget();
    static Engine::Vector3 TargetGuard(AdvancedWalkerController* guard);
    Bulb* FindNearestBulb() const;
    void ResetItem();
    bool TurnPlayerOnceToTarget(Engine::Vector3 target);
    void Teleport(Engine::SceneObject* character, Engine::Transform* point);
    void HideAndResumeSkin(Engine::SceneObject* character);
    void HideCharacters();
    void OpenDoor(int32_t roomIndex);
    void GuideTalking(bool talking);
    void GuideTakeOutCrown();
    void SetLevelCameraEnable(bool enable);
    NewbieRoom* Room(int32_t index) const;
    GuideCharacterInput* Guide() const;
    bool GuardFallen(AdvancedWalkerController* guard, Engine::Transform* start) const;

    // The local player (the battle controller's); tests stand in their own.
    virtual PlayerBase* LocalCharacter() const { return localPlayer(); }
    // The local player's object; tests without a character may stand in a plain object.
    virtual Engine::SceneObject* LocalObject() const;

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    int32_t startRoomIndex = 0;
    std::vector<Engine::Ref<NewbieRoom>> rooms;
    Engine::Ref<Engine::SceneObject> textscriptUI;
    int32_t UIState = -1;
    Engine::Ref<Engine::SceneObject> guideObject;
    Engine::Ref<GuideCharacterInput> guideInput;
    std::vector<Engine::Ref<Engine::Transform>> guideRoadPoints;
    int32_t roadPointsIndex = -1;
    int32_t currentIndex = 0;
    float cameraInitRotation = 0.0f;
    float bubbleCleanDelay = 2.0f;
    Engine::Ref<AdvancedWalkerController> guard0;
    Engine::Ref<AdvancedWalkerController> guard1;
    Engine::Ref<Engine::Transform> C2;
    Engine::Ref<Engine::Transform> C3;
    Engine::Ref<AdvancedWalkerController> guard2;
    Engine::Ref<AdvancedWalkerController> guard3;
    Engine::Ref<PlayerItemBehaviour> guidePib;
    float fallHeight = 3.0f;
    // The level's lit-bulb material ("bulbEmissionMateral" in the level data).
    std::shared_ptr<Engine::Material> bulbEmission;
    bool characterEndLastDialog = true;
    bool characterEnterLastStage = false;
    bool canResumeSkin = false;
    bool finished = false;
    Engine::Ref<Engine::Camera> balckCam;

    // Guide resets after a stuck wait (each logged as a warning).
    int32_t stuckGuideResets = 0;

    CORVID_RPC_CLASS(CorvidGameFlowManager_Newbie, CorvidGameFlowManager)

private:
    // Kept between frames so that the bulb checks make no allocation.
    mutable std::vector<Bulb*> _bulbs;
    Engine::Routine WaitToInit();
    Engine::Routine ProcessRoutine(int32_t step);
    Engine::Routine HideAndResumeSkinRoutine(Engine::Ref<Engine::SceneObject> character);
    Engine::Routine CheckAndOpenLastAirWall();
    // The routine's "wait stopped" on the guide (with the stuck-guide reset).
    Engine::Routine WaitGuideStopped();
    Engine::Routine WaitGuideFacing();
    Engine::Routine WaitLightBulb();
    // The common tails of the room steps.
    void ShowLine(int32_t line);
    void OnTap(std::function<void()> callback);
    void LookAtPlayer();
    void LookAt(Engine::Transform* target);
    void GuideJump(float seconds);
    bool GuideHoldsItem();
    void SetWalkerJumpBlocked(bool blocked);
    void TeleportToRoom(int32_t roomIndex);
    AdvancedWalkerController* WalkerOfLocal() const;
    PlayerItemBehaviour* GuideItemSlot() const;
};

} // namespace Wobbly
