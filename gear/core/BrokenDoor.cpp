#include "gear/core/BrokenDoor.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearCommon.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"

namespace Wobbly
{

void BrokenDoor::CharacterEnter()
{
    _CorvidGearBase::CharacterEnter();
    if (!isServer() || !IsOpenDoor || !isFirst)
        return;
    isFirst = false;
    const auto* view = GetSceneObject()->GetComponent<Corvid::Network::CorvidNetworkView>();
    if (view == nullptr)
        return;
    Engine::Log::Info("BrokenDoor: " + GetSceneObject()->GetName() + " opened");
    OpenDoor(view->ViewID());
    PlayOpening(view->ViewID());
}

void BrokenDoor::OpenDoor(int32_t viewID)
{
    FloorGear::ClientRpc(
        *this, "RpcOpenDoor",
        Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(viewID)}}));
}

void BrokenDoor::RpcOpenDoor(int32_t viewID)
{
    // The server played it when it sent the call.
    if (isServer())
        return;
    PlayOpening(viewID);
}

void BrokenDoor::PlayOpening(int32_t viewID)
{
    Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewID);
    if (view == nullptr)
        return;
    if (auto* animation = view->GetSceneObject()->GetComponentInChildren<Engine::ClipAnimation>(true))
        animation->Play();
}

void BrokenDoor::TriggerEnter(Engine::Collider& collider)
{
    _CorvidGearBase::TriggerEnter(collider);
    if (!isServer() || !isFirstMedal)
        return;
    PlayerBase* character = collider.GetSceneObject()->GetComponentInParent<PlayerBase>(true);
    if (character == nullptr || FloorGear::LevelSceneId() != kMedalSceneId)
        return;
    isFirstMedal = false;
    if (ModelLevel19* counter = ModelLevel19::Instance())
        counter->AddPlayerPassDoorNum(character);
}

void BrokenDoor::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("IsOpenDoor", IsOpenDoor);
}

// ---------------- ModelLevel19 ----------------

Engine::Ref<ModelLevel19> ModelLevel19::instance;

ModelLevel19* ModelLevel19::Instance()
{
    return instance.Get();
}

void ModelLevel19::OnCreated()
{
    // The count and the medal are the server's.
    if (GearCommon::IsServer())
        instance = this;
}

void ModelLevel19::OnDestroyed()
{
    if (instance.Get() == this)
        instance = nullptr;
}

int32_t ModelLevel19::PassDoorNum(const PlayerBase* pb) const
{
    for (const auto& [player, count] : playerPassDoorNum)
        if (player.Get() == pb)
            return count;
    return 0;
}

void ModelLevel19::AddPlayerPassDoorNum(PlayerBase* pb)
{
    if (pb == nullptr)
        return;
    int32_t* count = nullptr;
    for (auto& [player, number] : playerPassDoorNum)
        if (player.Get() == pb)
            count = &number;
    if (count == nullptr)
        count = &playerPassDoorNum.emplace_back(Engine::Ref<PlayerBase>(pb), 0).second;
    ++*count;
    if (*count == FloorGear::MedalConfigValue(kDoorsConfigRow))
        FloorGear::AwardMedal(*pb, kDoorsMedal);
}

// ---------------- AnimSyncLevel19 ----------------

void AnimSyncLevel19::InitGearClient()
{
    Engine::SceneObject* animated = animPlayGo.Get();
    if (animated == nullptr || isServer())
        return;
    if (Engine::Animator* own = animated->GetComponent<Engine::Animator>())
        Engine::Object::Destroy(own);
}

void AnimSyncLevel19::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("obj", obj);
    f.Field("animPlayGo", animPlayGo);
}

} // namespace Wobbly
