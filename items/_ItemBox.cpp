#include "items/_ItemBox.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "items/ItemBoxHandOut.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

namespace
{
// The presentation root rides on the physics root on clients.
void ParentPresentation(_CorvidGearBase& box)
{
    Engine::SceneObject* presentation = box.PR_root.Get();
    Engine::SceneObject* physics = box.PY_root.Get();
    if (presentation != nullptr && physics != nullptr && presentation != physics &&
        presentation != box.GetSceneObject())
        presentation->GetTransform()->SetParent(physics->GetTransform(), true);
}

bool AnyActiveNonDuck(const std::map<int32_t, GearPlayerInfo>& characters)
{
    for (const auto& [key, record] : characters)
    {
        const Engine::SceneObject* character = record.character.Get();
        if (character == nullptr || character->IsDestroyed() || !character->ActiveInHierarchy())
            continue;
        if (_CorvidGearBase::IsDuckNpc == nullptr || !_CorvidGearBase::IsDuckNpc(*character))
            return true;
    }
    return false;
}
} // namespace

void _ItemBox::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("interval", interval);
    f.Field("selfControlled", selfControlled);
    f.Field("gravitationArea", gravitationArea);
}

void _ItemBox::OnActivated()
{
    _CorvidGearBase::OnActivated();
    GameSoundPlayer::Play(SoundType::Refresh, GetTransform());
}

AdvancedWalkerController* _ItemBox::GetCharacter(Engine::SceneObject& object)
{
    return GearCommon::PlayerWalker(object);
}

void _ItemBox::InitGearServer()
{
    if (!selfControlled)
        DisableItemBox();
}

void _ItemBox::InitGearClient()
{
    ParentPresentation(*this);
}

void _ItemBox::CharacterEnter()
{
    justEnable = false;
}

void _ItemBox::EnableLure(bool enable)
{
    if (auto* lure = dynamic_cast<IItemBoxLure*>(gravitationArea.Get()))
        lure->Enable(enable);
}

void _ItemBox::EnableItemBox()
{
    if (!isServer())
        return;
    enablePRroot = true;
    justEnable = true;
    EnableLure(true);
    ClientRpc("RpcEnableItemBoxClient");
}

void _ItemBox::DisableItemBox()
{
    if (!isServer())
        return;
    enablePRroot = false;
    CancelInvoke(kEnableInvoke);
    EnableLure(false);
    ClientRpc("RpcDisableItemBoxClient");
}

void _ItemBox::ShowItemBox(bool show)
{
    if (!isClient())
        return;
    Engine::SceneObject* presentation = PR_root.Get();
    if (presentation != nullptr && presentation != GetSceneObject())
        presentation->SetActive(show);
}

void _ItemBox::RpcEnableItemBoxClient()
{
    ShowItemBox(true);
}

void _ItemBox::RpcDisableItemBoxClient()
{
    ShowItemBox(false);
}

void _ItemBox::TriggerStay(Engine::Collider& collider)
{
    _CorvidGearBase::TriggerStay(collider);
    if (!isServer() || !enablePRroot || characters.empty() ||
        Corvid::Network::CorvidNetwork::IsResimulating())
        return;
    if (!AnyActiveNonDuck(characters))
        return;
    justEnable = false;
    ItemBoxHandOut::HandOut(characters, *GetSceneObject(), ItemBoxHandOut::Roll::GroupOrManager, true);
    DisableItemBox();
    if (selfControlled)
        Invoke(kEnableInvoke, interval, [this] { EnableItemBox(); });
}

// ---------------------------------------------------------------------------------------------

void ItemBoxOnce::InitGearClient()
{
    ParentPresentation(*this);
}

void ItemBoxOnce::TriggerStay(Engine::Collider& collider)
{
    _CorvidGearBase::TriggerStay(collider);
    if (!isServer() || !enablePRroot || handedOut || characters.empty() ||
        Corvid::Network::CorvidNetwork::IsResimulating())
        return;
    handedOut = true;
    ItemBoxHandOut::HandOut(characters, *GetSceneObject(), ItemBoxHandOut::Roll::Manager, false);
    const Corvid::Network::ViewStateScope scope(corvidView());
    Corvid::Network::CorvidNetwork::Destroy(GetSceneObject());
}

} // namespace Wobbly
