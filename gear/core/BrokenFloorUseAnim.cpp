/*
 * The server turns the first contact into one break call, and a peer that handles it plays the
 * clip and hides the whole object kBreakTime later. The repeat variant adds a second timer that
 * restores the object and rearms the flag. The break runs through a virtual method, so the base
 * class's call handler reaches that second timer too.
 */
#include "gear/core/BrokenFloorUseAnim.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "gear/core/BrokenFloorManager.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearCommon.h"
#include "player/character/PlayerBase.h"

namespace Wobbly
{

void BrokenFloorUseAnim::SelfStayOnServer(const Engine::Contact& contact)
{
    if (!isFirst)
        return;
    // Cleared before any other work, so contacts in later steps return above and the tile breaks
    // once per arming.
    isFirst = false;
    if (BrokenFloorManager* manager = BrokenFloorManager::Instance())
    {
        Engine::SceneObject* body = GearCommon::ContactObject(contact);
        PlayerBase* character = body != nullptr ? body->GetComponentInParent<PlayerBase>(true) : nullptr;
        const BrokenFloorLevel* storey = GetSceneObject()->GetComponentInParent<BrokenFloorLevel>(true);
        if (character != nullptr && storey != nullptr)
        {
            const int32_t floor = static_cast<int32_t>(storey->CurrentFloor);
            // Asked before AddFloor, while the record does not yet hold this touch and the gap to
            // the earlier storeys can still be measured.
            if (manager->IsCrossFloorGreaterFive(character, floor))
                FloorGear::AwardMedal(*character, kCrossFloorMedal);
            manager->AddFloor(character, storey->CurrentFloor, 1);
        }
    }
    Engine::Log::Info("BrokenFloorUseAnim: " + GetSceneObject()->GetName() + " broke");
    FloorGear::ClientRpc(*this, "RpcAnimationPlay");
    // A process that is only a server has to run the break on its own copy too, or its tile would
    // stay in place.
    if (isServerOnly())
        RpcAnimationPlayOnClient();
}

void BrokenFloorUseAnim::RpcAnimationPlay()
{
    RpcAnimationPlayOnClient();
}

void BrokenFloorUseAnim::RpcAnimationPlayOnClient()
{
    if (Engine::ClipAnimation* animation =
            GetSceneObject()->GetComponentInChildren<Engine::ClipAnimation>(true))
        animation->Play();
    Invoke("FloorBroken", kBreakTime, [this] { FloorBroken(); });
}

void BrokenFloorUseAnim::FloorBroken()
{
    GetSceneObject()->SetActive(false);
}

void BrokenFloorUseAnim::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
}

void BrokenFloorUseAnim_Repeat::SelfStayOnServer(const Engine::Contact& contact)
{
    BrokenFloorUseAnim::SelfStayOnServer(contact);
}

void BrokenFloorUseAnim_Repeat::RpcAnimationPlayOnClient()
{
    BrokenFloorUseAnim::RpcAnimationPlayOnClient();
    // Counted from the break, like the 0.9 s timer: with 5 s the tile is away for about 4.1 s.
    // ResetTime must exceed kBreakTime, or the hiding would come after the recovery.
    Invoke("Recover", ResetTime, [this] { Recover(); });
}

void BrokenFloorUseAnim_Repeat::Recover()
{
    if (Engine::Component* shown = breakAnimation.Get())
        if (Engine::Renderer* renderer = shown->GetSceneObject()->GetComponent<Engine::Renderer>())
            renderer->SetEnabled(true);
    isFirst = true;
    GetSceneObject()->SetActive(true);
}

void BrokenFloorUseAnim_Repeat::Fields(Engine::FieldVisitor& f)
{
    BrokenFloorUseAnim::Fields(f);
    f.Field("ResetTime", ResetTime);
    f.Field("animator", breakAnimation);
}

} // namespace Wobbly
