#pragma once
// A door whose opening animation plays when the first character touches it; in level 19 each door
// also counts the first character through it, and ModelLevel19 awards the medal for being first through
// enough doors. AnimSyncLevel19 removes a level-19 object's own animation on pure clients, where the
// network poses it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"

#include <utility>
#include <vector>

namespace Wobbly
{

class PlayerBase;

class BrokenDoor : public _CorvidGearBase
{
public:
    static constexpr int32_t kMedalSceneId = 19;

    void CharacterEnter() override;
    void TriggerEnter(Engine::Collider& collider) override;

    // Server: sends the opening of the view.
    void OpenDoor(int32_t viewID);
    // Server to clients: plays the first legacy animation under the view; nothing for an id that names
    // no view or a view without one.
    void RpcOpenDoor(int32_t viewID);

    void Fields(Engine::FieldVisitor& f);

    bool IsOpenDoor = false;
    bool isFirst = true;
    bool isFirstMedal = true;

    CORVID_RPC_CLASS(BrokenDoor, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcOpenDoor))

private:
    static void PlayOpening(int32_t viewID);
};

class ModelLevel19 : public Engine::Component
{
public:
    static constexpr size_t kDoorsConfigRow = 26;
    static constexpr uint32_t kDoorsMedal = 27;

    static ModelLevel19* Instance();

    void OnCreated() override;
    void OnDestroyed() override;
    void AddPlayerPassDoorNum(PlayerBase* pb);
    int32_t PassDoorNum(const PlayerBase* pb) const;

    std::vector<std::pair<Engine::Ref<PlayerBase>, int32_t>> playerPassDoorNum;

private:
    static Engine::Ref<ModelLevel19> instance;
};

class AnimSyncLevel19 : public CorvidGearBase
{
public:
    void InitGearClient() override;
    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::SceneObject> obj;
    Engine::Ref<Engine::SceneObject> animPlayGo;

    CORVID_RPC_CLASS(AnimSyncLevel19, CorvidGearBase)
};

} // namespace Wobbly
