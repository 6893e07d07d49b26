/*
 * Runs boxes that hand a bonus to the characters touching them, then hide and, if self-controlled,
 * come back. The server owns the cycle: a stay in TriggerStay gives the bonus, DisableItemBox
 * hides the box, a delayed EnableItemBox starts the rise, and the EnableBox routine makes the box
 * takeable again. The flag enablePRroot is the gate between these steps, and clients follow it
 * only through the two show and hide calls. The subclasses decide whether their flow is present
 * and what is given; the base decides when.
 */
#include "items/PropBox.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/FlightCharges.h"
#include "items/ItemBattleLinks.h"
#include "items/_ItemBox.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

namespace
{
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;

// A record can outlive its character, so a null reference and a destroyed object are both ruled
// out before the object is used.
bool Usable(const Engine::SceneObject* character)
{
    return character != nullptr && !character->IsDestroyed();
}

// The duck test is an optional hook; while it is unset, no character counts as a duck.
bool IsDuck(const Engine::SceneObject& character)
{
    return _CorvidGearBase::IsDuckNpc != nullptr && _CorvidGearBase::IsDuckNpc(character);
}
} // namespace

void PropBoxBase::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("interval", interval);
    f.Field("selfControlled", selfControlled);
    f.Field("gravitationArea", gravitationArea);
}

AdvancedWalkerController* PropBoxBase::GetCharacter(Engine::SceneObject& object)
{
    return GearCommon::PlayerWalker(object);
}

// A box that is not self-controlled starts hidden and waits for an outside call to EnableItemBox;
// TriggerStay schedules no return for it either.
void PropBoxBase::InitGearServer()
{
    if (!selfControlled)
        DisableItemBox();
}

void PropBoxBase::InitGearClient()
{
    // The visual rides on the physics root.
    Engine::SceneObject* presentation = PR_root.Get();
    // The checks keep an object from being parented to itself and the box's own object from being
    // moved under its physics root.
    Engine::SceneObject* physics = PY_root.Get();
    if (presentation != nullptr && physics != nullptr && presentation != physics &&
        presentation != GetSceneObject())
        presentation->GetTransform()->SetParent(physics->GetTransform(), true);
}

// justEnable therefore holds from the end of a rise until a character enters or the box is taken.
void PropBoxBase::CharacterEnter()
{
    justEnable = false;
}

// An unset reference or a component that is no lure fails the cast, and the box works without one.
void PropBoxBase::EnableLure(bool enable)
{
    if (auto* lure = dynamic_cast<IItemBoxLure*>(gravitationArea.Get()))
        lure->Enable(enable);
}

void PropBoxBase::RemoveRiseObject()
{
    // The member is cleared before the object is destroyed, so repeated calls from a show, a hide
    // and the end of a rise do nothing more.
    Engine::SceneObject* rise = riseObject.Get();
    riseObject = Engine::Ref<Engine::SceneObject>();
    if (rise == nullptr || rise->IsDestroyed())
        return;
    const Corvid::Network::ViewStateScope scope(corvidView());
    CorvidNetwork::Destroy(rise);
}

// The old routine has to stop before a new one starts: with shows at 0 s and 2 s, the first would
// otherwise make the box takeable at 2.6 s instead of 4.6 s. enablePRroot is not changed here,
// only when the rise ends.
void PropBoxBase::EnableItemBox()
{
    if (!isServer())
        return;
    // A show during a rise starts the rise again.
    StopRoutine(kEnableBoxRoutine);
    RemoveRiseObject();
    {
        const Corvid::Network::ViewStateScope scope(corvidView());
        riseObject = CorvidNetwork::Instantiate(
            kRiseTemplate, GetTransform()->Position() - Engine::Vector3::Up() * kRiseDepth,
            Engine::Quaternion::Identity(), 0);
    }
    rising = true;
    StartRoutine(kEnableBoxRoutine, EnableBox());
}

Engine::Routine PropBoxBase::EnableBox()
{
    // Stopping the routine during this wait skips everything below, which is how a hide keeps the
    // box from becoming takeable.
    co_await Engine::WaitForSeconds(kRiseTime);
    rising = false;
    RemoveRiseObject();
    enablePRroot = true;
    justEnable = true;
    EnableLure(true);
    FloorGear::ClientRpc(*this, "RpcEnableItemBoxClient");
}

void PropBoxBase::DisableItemBox()
{
    if (!isServer())
        return;
    enablePRroot = false;
    // Drops the return that an earlier take has scheduled, so a hide from outside is not undone by
    // it.
    CancelInvoke(kEnableInvoke);
    // A hidden box must not pop up when a rise it had started ends.
    StopRoutine(kEnableBoxRoutine);
    rising = false;
    RemoveRiseObject();
    EnableLure(false);
    FloorGear::ClientRpc(*this, "RpcDisableItemBoxClient");
}

// When PR_root is the box's own object it is left active, because deactivating it would switch off
// the whole box and not just its visual.
void PropBoxBase::ShowItemBox(bool show)
{
    if (!isClient())
        return;
    Engine::SceneObject* presentation = PR_root.Get();
    if (presentation != nullptr && presentation != GetSceneObject())
        presentation->SetActive(show);
}

void PropBoxBase::RpcEnableItemBoxClient()
{
    ShowItemBox(true);
}

void PropBoxBase::RpcDisableItemBoxClient()
{
    ShowItemBox(false);
}

bool PropBoxBase::CanTake(const Engine::SceneObject&) const
{
    return true;
}

// The first stay that passes serves everyone recorded and clears enablePRroot through
// DisableItemBox, so further stays in the same step return early. Resimulated steps are skipped,
// or a replay would give the bonus again.
void PropBoxBase::TriggerStay(Engine::Collider& collider)
{
    _CorvidGearBase::TriggerStay(collider);
    if (!isServer() || !enablePRroot || characters.empty() || CorvidNetwork::IsResimulating())
        return;
    // One taker that is not a duck is enough. A duck beside a human is then served with it, while
    // a duck alone leaves the box shown.
    bool anyTaker = false;
    for (const auto& [key, record] : characters)
    {
        const Engine::SceneObject* character = record.character.Get();
        if (Usable(character) && CanTake(*character) && !IsDuck(*character))
        {
            anyTaker = true;
            break;
        }
    }
    // Both Give implementations use their flow without a null check, so they rely on this test
    // coming first.
    if (!anyTaker || !FlowPresent())
        return;
    justEnable = false;
    Give(characters);
    DisableItemBox();
    // This must follow DisableItemBox, which cancels the invoke of the same name; scheduled
    // earlier, the return would be lost.
    if (selfControlled)
        Invoke(kEnableInvoke, interval, [this] { EnableItemBox(); });
}

// ---------------------------------------------------------------------------------------------

void BombChange::Fields(Engine::FieldVisitor& f)
{
    PropBoxBase::Fields(f);
    f.Field("itemBuffType", itemBuffType);
}

bool BombChange::CanTake(const Engine::SceneObject& character) const
{
    return character.ActiveInHierarchy();
}

bool BombChange::FlowPresent() const
{
    return IItemBattleFlow::Current() != nullptr;
}

void BombChange::Give(const std::map<int32_t, GearPlayerInfo>& inside)
{
    IItemBattleFlow* flow = IItemBattleFlow::Current();
    // The flow's calls may touch the records (an eliminated character's drops): walk a copy of the keys.
    std::vector<Engine::Ref<Engine::SceneObject>> takers;
    takers.reserve(inside.size());
    for (const auto& [key, record] : inside)
        takers.push_back(record.character);
    for (const Engine::Ref<Engine::SceneObject>& taker : takers)
    {
        // Each reference is resolved on its own turn, so a character destroyed by an earlier flow
        // call is skipped.
        Engine::SceneObject* object = taker.Get();
        PlayerBase* character = Usable(object) ? object->GetComponent<PlayerBase>() : nullptr;
        if (character == nullptr)
            continue;
        // A value outside the four kinds gives nothing, yet the box still counts as taken.
        switch (itemBuffType)
        {
        case ItemBuffType::Power:
            flow->ChangePower(*character, true);
            break;
        case ItemBuffType::Num:
            flow->AddPlayerItemMaxNum(*character, 1);
            break;
        case ItemBuffType::Speed:
            flow->ChangeSpeed(*character);
            break;
        case ItemBuffType::Shield:
            flow->OpenShield(*character);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------

void SetItemNum::Fields(Engine::FieldVisitor& f)
{
    PropBoxBase::Fields(f);
    f.Field("itemNum", itemNum);
}

bool SetItemNum::FlowPresent() const
{
    return IFlightCharges::Current() != nullptr;
}

// View IDs are collected first, so the charge updates and remote calls run after the walk over the
// records has ended. Bots are left out here but not in CanTake, so a bot alone takes the box and
// gets nothing.
void SetItemNum::Give(const std::map<int32_t, GearPlayerInfo>& inside)
{
    IFlightCharges* charges = IFlightCharges::Current();
    std::vector<int32_t> views;
    views.reserve(inside.size());
    for (const auto& [key, record] : inside)
    {
        const Engine::SceneObject* object = record.character.Get();
        if (!Usable(object) || object->GetComponent<Player_AI>() != nullptr)
            continue;
        if (const CorvidNetworkView* view = object->GetComponent<CorvidNetworkView>())
            views.push_back(view->ViewID());
    }
    for (const int32_t viewId : views)
    {
        charges->UpdateItemNum(viewId, itemNum);
        FloorGear::ClientRpc(
            *this, "GetItemEffect",
            Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(viewId)}}));
    }
}

// Unlike the base, this also switches PR_root when it is the box's own object.
void SetItemNum::ShowItemBox(bool show)
{
    if (!isClient())
        return;
    if (Engine::SceneObject* presentation = PR_root.Get())
        presentation->SetActive(show);
}

// The call names one character, and each client drops it unless that character is its own player;
// an unknown view ID ends here too.
void SetItemNum::GetItemEffect(int32_t viewId)
{
    if (!isClient())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    Engine::SceneObject* character = view != nullptr ? view->GetSceneObject() : nullptr;
    if (character == nullptr || !GearCommon::IsOwnPlayer(*character))
        return;
    const PlayerItemBehaviour* slot = character->GetComponent<PlayerItemBehaviour>();
    // The effect is optional, but the sound below plays even when the slot is absent or names no
    // effect.
    if (slot != nullptr && !slot->getItemEffect.empty())
    {
        if (const auto effect = Engine::AssetStore::Main().LoadTemplate(slot->getItemEffect))
            GearFactory::Instance()->GenerateEffect(effect.get(), GetTransform()->Position(),
                                                    GetTransform()->Rotation(), nullptr);
    }
    GameSoundPlayer::Play(SoundType::Prop, GetTransform());
}

} // namespace Wobbly
