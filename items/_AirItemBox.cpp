/*
 * Flies an item box along its waypoints, hands out items once to the characters that touch it, and
 * dissolves it after a time. Server and phones build the same flight from wayPointList; at the end
 * of each leg the server sends its index, and the phones' movers are told to go on from there. The
 * hand-out is decided on the server in TriggerStay, which then has the phones hide the look.
 * Dissolve runs beside the flight on both sides, and the server's run removes the box at its end.
 */
#include "items/_AirItemBox.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearFactory.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/core/RotateBehaviour.h"
#include "items/ItemBoxHandOut.h"
#include "items/_ItemBox.h"
#include "net/objects/facade/CorvidNetwork.h"

namespace Wobbly
{

using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

namespace
{
constexpr const char* kDissolveProperty = "_Dissolve";
}

void _AirItemBox::WayPoint::Fields(Engine::FieldVisitor& f)
{
    f.Field("position", position);
    f.Field("ease", ease);
    f.Field("stayTime", stayTime);
    f.Field("moveDuration", moveDuration);
}

_AirItemBox::_AirItemBox() = default;

_AirItemBox::~_AirItemBox()
{
    // The listeners capture this, so they must not outlive the box. After OnDestroyed this second
    // call finds the tokens at 0 and removes nothing.
    Unlisten();
}

void _AirItemBox::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("interval", interval);
    f.Field("selfControlled", selfControlled);
    f.Field("gravitationArea", gravitationArea);
    f.Field("wayPointList", wayPointList);
    f.Field("rotateBehaviour", rotateBehaviour);
    f.Field("FallDownEffect", FallDownEffect);
    f.Field("effectShowIndex", effectShowIndex);
    f.Field("EffectPos", EffectPos);
    f.Field("startDissipation", startDissipation);
    f.Field("dissipationTime", dissipationTime);
}

// Copies the waypoints into the mover on the physics root. On false the callers stop, so there are
// no listeners and no dissolving.
bool _AirItemBox::SetUpFlight()
{
    Engine::SceneObject* physics = PY_root.Get();
    MoveBehaviour* mover = physics != nullptr ? physics->GetComponent<MoveBehaviour>() : nullptr;
    if (mover == nullptr)
    {
        Engine::Log::Error("air item box " + GetName() + ": no waypoint mover on its physics root");
        return false;
    }
    moveBehaviour = mover;
    mover->isLoop = false;
    mover->startDelay = 0.0f;
    // Emptied first, so that points already in the mover or left from an earlier set-up are not
    // flown as well.
    mover->wayPointList.clear();
    for (const WayPoint& point : wayPointList)
    {
        TransformStruct step;
        step.targetV3 = point.position;
        step.ease = point.ease;
        step.stayTime = point.stayTime;
        step.moveDuration = point.moveDuration;
        mover->wayPointList.push_back(step);
    }
    mover->SetEnabled(true);
    return true;
}

void _AirItemBox::InitGearServer()
{
    if (!SetUpFlight())
        return;
    isStart = true;
    MoveBehaviour* mover = moveBehaviour.Get();
    mover->SetIsServer(true);
    // Both listeners are added before Init starts the mover, so the end of the first leg cannot be
    // missed.
    endRotateListener = mover->onEndMove.Add([this](int32_t index) { StartRotate(index); });
    endSyncListener = mover->onEndMove.Add([this](int32_t index) { SyncBorderPos(index); });
    StartRoutine(Dissolve());
    mover->Init();
}

void _AirItemBox::InitGearClient()
{
    // A peer that is also the server has set up its flight in InitGearServer; a second set-up
    // would add the listeners twice.
    if (isServer())
        return;
    if (!SetUpFlight())
        return;
    MoveBehaviour* mover = moveBehaviour.Get();
    mover->Init();
    endRotateListener = mover->onEndMove.Add([this](int32_t index) { StartRotate(index); });
    startEffectListener = mover->onStartMove.Add([this](int32_t index) { ShowEffect(index); });
    StartRoutine(Dissolve());
    Engine::SceneObject* presentation = PR_root.Get();
    // Hangs the look under the moving physics root so that it flies along. It is left alone when
    // it is that root itself or the whole box, which cannot become a child of its own part.
    if (presentation != nullptr && presentation != PY_root.Get() && presentation != GetSceneObject())
        presentation->GetTransform()->SetParent(PY_root->GetTransform(), true);
}

void _AirItemBox::SyncBorderPos(int32_t preIndex)
{
    ClientRpc("RpcSyncStatusClient", Value(ObjectArray{{Value(preIndex)}}));
}

void _AirItemBox::RpcSyncStatusClient(int32_t preIndex)
{
    if (isServer())
        return;
    // The index says which leg the server has finished, so the mover can compare it with its own.
    if (MoveBehaviour* mover = moveBehaviour.Get())
        mover->MoveToNextIf(preIndex);
}

void _AirItemBox::StartRotate(int32_t index)
{
    // Turning starts when the first leg, index 0, has ended; later legs change nothing.
    if (index == 0 && rotateBehaviour)
        rotateBehaviour->SetEnabled(true);
}

void _AirItemBox::ShowEffect(int32_t index)
{
    // The effect belongs to the start of one leg, and an empty name means that there is none.
    if (index != effectShowIndex || FallDownEffect.empty() || !PY_root)
        return;
    std::shared_ptr<const Engine::ObjectTemplate> effect =
        FrameWork::ResourceLoader::Store().LoadTemplate(FrameWork::ResourceLoader::Resolve(FallDownEffect));
    if (effect)
        GearFactory::Instance()->GenerateEffect(effect.get(), PY_root->GetTransform()->Position() + EffectPos,
                                                Engine::Quaternion::Identity(), nullptr);
}

Engine::Routine _AirItemBox::Dissolve()
{
    Engine::SceneObject* presentation = PR_root.Get();
    Engine::MeshRenderer* renderer =
        presentation != nullptr ? presentation->GetComponentInChildren<Engine::MeshRenderer>(true) : nullptr;
    if (renderer != nullptr)
    {
        tmpMeshRender = renderer;
        tmpMaterial = renderer->GetMaterial();
        if (tmpMaterial)
            tmpMaterial->SetFloat(kDissolveProperty, 1.0f);
    }
    // The wait comes before the check, so the fading starts startDissipation seconds after the
    // set-up.
    co_await Engine::WaitForSeconds(startDissipation);
    if (renderer == nullptr || !tmpMaterial)
        co_return;
    for (;;)
    {
        // Tested before each step, so the box goes one step after the value fell below 0, and a
        // value of exactly 0 still gets another step.
        if (dissipationValue < 0.0f)
        {
            justEnable = false;
            if (isServer())
            {
                const Corvid::Network::ViewStateScope scope(corvidView());
                Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
            }
            co_return;
        }
        // Takes off a share of the whole per step, so a fall of 1 lasts about dissipationTime
        // seconds whatever the step. For instance, steps of 0.1 s over 2 s take off 0.05 each,
        // about 20 steps.
        dissipationValue -= kDissolveStep / dissipationTime;
        tmpMaterial->SetFloat(kDissolveProperty, dissipationValue);
        co_await Engine::WaitForSeconds(kDissolveStep);
    }
}

void _AirItemBox::CharacterEnter()
{
    justEnable = false;
}

void _AirItemBox::DisableItemBox()
{
    if (!isServer())
        return;
    // Closes the box to further hand-outs through the check in TriggerStay. The object itself
    // stays, and its removal is left to Dissolve.
    enablePRroot = false;
    if (auto* lure = dynamic_cast<IItemBoxLure*>(gravitationArea.Get()))
        lure->Enable(false);
    ClientRpc("RpcDisableItemBoxClient");
}

void _AirItemBox::ShowItemBox(bool show)
{
    if (!isClient())
        return;
    Engine::SceneObject* presentation = PR_root.Get();
    // When the look is the box object itself it stays active, since switching it off would switch
    // off the whole box.
    if (presentation != nullptr && presentation != GetSceneObject())
        presentation->SetActive(show);
}

void _AirItemBox::RpcDisableItemBoxClient()
{
    ShowItemBox(false);
}

void _AirItemBox::TriggerStay(Engine::Collider& collider)
{
    _CorvidGearBase::TriggerStay(collider);
    // The trigger fires again for as long as a character stays inside, so handedOut limits the box
    // to one hand-out. Steps that are being resimulated must not hand out a second time.
    if (!isServer() || !enablePRroot || handedOut || characters.empty() ||
        Corvid::Network::CorvidNetwork::IsResimulating())
        return;
    // Set before the hand-out, so a trigger raised while it runs finds the box already used.
    handedOut = true;
    justEnable = false;
    ItemBoxHandOut::HandOut(characters, *GetSceneObject(), ItemBoxHandOut::Roll::GroupOrManager, false);
    DisableItemBox();
}

void _AirItemBox::Unlisten()
{
    // The mover may be gone before the box; then there is nothing to remove and only the tokens
    // are reset. A token of 0 means that the listener was not added on this side.
    if (MoveBehaviour* mover = moveBehaviour.Get())
    {
        if (endRotateListener != 0)
            mover->onEndMove.Remove(endRotateListener);
        if (endSyncListener != 0)
            mover->onEndMove.Remove(endSyncListener);
        if (startEffectListener != 0)
            mover->onStartMove.Remove(startEffectListener);
    }
    endRotateListener = endSyncListener = startEffectListener = 0;
}

void _AirItemBox::OnDestroyed()
{
    Unlisten();
    isStart = false;
    _CorvidGearBase::OnDestroyed();
}

} // namespace Wobbly
