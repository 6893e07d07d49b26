#include "items/ItemBoxField.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/tween/Tweens.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearFactory.h"
#include "items/PropBox.h"
#include "items/_ItemBox.h"
#include "player/walker/WalkerHooks.h"

#include <algorithm>
#include <vector>

namespace Wobbly
{

namespace
{
Engine::LineRenderer* BeamOf(const _CorvidGearBase& box)
{
    return box.GetSceneObject()->GetComponent<Engine::LineRenderer>();
}

bool LevelIsGaming()
{
    const IWalkerLevel* level = IWalkerLevel::Current();
    return level != nullptr && level->State() == GameState::Gaming;
}

template <class Box>
void Gather(const Engine::SceneObject& field, std::vector<Engine::Ref<_CorvidGearBase>>& boxes)
{
    boxes.clear();
    for (Box* box : field.GetComponentsInChildren<Box>(true))
        boxes.emplace_back(box);
}

// Every mesh drawn under the box, inactive ones included, or only the first one.
template <class F> void ForMeshes(const _CorvidGearBase& box, bool firstOnly, F&& apply)
{
    for (Engine::MeshRenderer* mesh :
         box.GetSceneObject()->GetComponentsInChildren<Engine::MeshRenderer>(true))
    {
        apply(*mesh);
        if (firstOnly)
            return;
    }
}
} // namespace

void ItemBoxFieldBase::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("itemBoxNumber", itemBoxNumber);
    f.Field("beforeStartDelay", beforeStartDelay);
    f.Field("appearingTime", appearingTime);
    f.Field("stayTime", stayTime);
    f.Field("disappearingTime", disappearingTime);
    f.Field("CDTime", CDTime);
    f.Field("SetHeight", SetHeight);
    Engine::MaterialField(f, "boxMaterial", boxMaterial);
    Engine::MaterialField(f, "boxMaterial_TP", boxMaterial_TP);
    f.Field("FallDownEffect", FallDownEffect);
    f.Field("EffectPos", EffectPos);
    f.Field("FallDownTime", FallDownTime);
    f.Field("isEnterCoolDownStateAfterAllItemDisable", isEnterCoolDownStateAfterAllItemDisable);
}

// ---------------- start-up ----------------

void ItemBoxFieldBase::InitGearServer()
{
    gameStarted = false;
    GatherBoxes();
    for (const Engine::Ref<_CorvidGearBase>& ref : itemBoxes)
    {
        _CorvidGearBase& box = *ref;
        SelfControlledFlag(box) = false;
        ChosenFlag(box) = false;
        if (beforeStartDelay != 0.0f)
            DisableBox(box);
    }
    StartRoutine(kWaitForGamingRoutine, WaitForGaming());
}

Engine::Routine ItemBoxFieldBase::WaitForGaming()
{
    co_await Engine::WaitUntil(&LevelIsGaming);
    gameStarted = true;
    tickTime = 0.0f;
    RpcResetBoxMaterial();
}

void ItemBoxFieldBase::InitGearClient()
{
    GatherBoxes();
    StartRoutine(HideVisualsNextFrame());
}

Engine::Routine ItemBoxFieldBase::HideVisualsNextFrame()
{
    co_await Engine::NextFrame();
    if (beforeStartDelay == 0.0f)
        co_return;
    for (const Engine::Ref<_CorvidGearBase>& ref : itemBoxes)
    {
        if (!ref)
            continue;
        ShowBox(*ref, false);
        ref->GetSceneObject()->SetActive(true);
    }
}

// ---------------- rounds (server) ----------------

void ItemBoxFieldBase::UpdateGearOrientation(float deltaTime)
{
    if (!gameStarted)
        return;
    tickTime += deltaTime;
    switch (state)
    {
    case State::BeforeStart:
        if (beforeStartDelay == 0.0f)
        {
            state = State::Stay;
        }
        else if (tickTime > beforeStartDelay && !stayTime.empty())
        {
            tickTime -= beforeStartDelay;
            state = State::Appearing;
            ChooseBoxes();
        }
        break;
    case State::Appearing:
        if (tickTime > appearingTime)
        {
            tickTime -= appearingTime;
            state = State::Stay;
            ShowChosenBoxes();
        }
        else
        {
            RpcMoveItemBoxLight();
        }
        break;
    case State::Stay:
    {
        const std::size_t index = static_cast<std::size_t>(round);
        if (index >= stayTime.size())
            break; // a field without stay times has no round to end
        const float stay = stayTime[index];
        if (tickTime > stay)
        {
            state = State::Disappearing;
            tickTime -= stay;
            RpcStartChangeBoxMaterial();
        }
        else if (isEnterCoolDownStateAfterAllItemDisable && !itemBoxes.empty())
        {
            bool anyShown = false;
            for (const Engine::Ref<_CorvidGearBase>& box : itemBoxes)
                anyShown = anyShown || (box && box->enablePRroot);
            if (!anyShown)
            {
                tickTime = 0.0f;
                state = State::CoolDown;
            }
        }
        break;
    }
    case State::Disappearing:
        if (tickTime > disappearingTime)
        {
            tickTime -= disappearingTime;
            HideAllBoxes();
            ++round;
            if (static_cast<std::size_t>(round) == stayTime.size())
                GetSceneObject()->SetActive(false);
            else
                state = State::CoolDown;
        }
        else
        {
            RpcSparkItemBox();
        }
        break;
    case State::CoolDown:
        if (tickTime > CDTime)
        {
            tickTime -= CDTime;
            state = State::Appearing;
            ChooseBoxes();
        }
        break;
    }
}

void ItemBoxFieldBase::DropMissingBoxes()
{
    std::erase_if(itemBoxes, [](const Engine::Ref<_CorvidGearBase>& box) { return !box; });
}

void ItemBoxFieldBase::ChooseBoxes()
{
    DropMissingBoxes();
    const int32_t count = static_cast<int32_t>(itemBoxes.size());
    if (count < itemBoxNumber)
        GetSceneObject()->SetActive(false);
    if (itemBoxNumber >= count)
    {
        for (const Engine::Ref<_CorvidGearBase>& box : itemBoxes)
            ChosenFlag(*box) = true;
    }
    else if (itemBoxNumber > 0)
    {
        // Fewer wanted than there are: each draw ends on a box not yet chosen.
        for (int32_t i = 0; i < itemBoxNumber; ++i)
        {
            int32_t pick = Engine::Random::Range(0, count);
            while (ChosenFlag(*itemBoxes[static_cast<std::size_t>(pick)]))
                pick = Engine::Random::Range(0, count);
            ChosenFlag(*itemBoxes[static_cast<std::size_t>(pick)]) = true;
        }
    }
    RpcCreateItemBoxLight();
}

void ItemBoxFieldBase::ShowChosenBoxes()
{
    DropMissingBoxes();
    for (const Engine::Ref<_CorvidGearBase>& box : itemBoxes)
        if (Engine::LineRenderer* beam = BeamOf(*box))
            beam->SetEnabled(false);
    for (const Engine::Ref<_CorvidGearBase>& ref : itemBoxes)
    {
        _CorvidGearBase& box = *ref;
        if (!ChosenFlag(box))
            continue;
        EnableBox(box);
        SpawnFallDownEffect(box);
        ChosenFlag(box) = false;
    }
    RpcClearItemBoxLight();
}

void ItemBoxFieldBase::SpawnFallDownEffect(_CorvidGearBase& box)
{
    // The factory makes effects only where this process is also a client.
    if (FallDownEffect.empty() || !isClient())
        return;
    if (!fallDownTemplate)
        fallDownTemplate = Engine::AssetStore::Main().LoadTemplate(FallDownEffect);
    if (!fallDownTemplate)
        return;
    const Engine::SceneObject* root = box.GetPY_root();
    const Engine::Vector3 at = (root != nullptr ? root : box.GetSceneObject())->GetTransform()->Position();
    GearFactory::Instance()->GenerateEffect(fallDownTemplate.get(), at + EffectPos,
                                            Engine::Quaternion::Identity(), nullptr);
}

void ItemBoxFieldBase::HideAllBoxes()
{
    DropMissingBoxes();
    for (const Engine::Ref<_CorvidGearBase>& box : itemBoxes)
        DisableBox(*box);
    RpcResetBoxMaterial();
}

// ---------------- senders ----------------

void ItemBoxFieldBase::RpcResetBoxMaterial()
{
    FloorGear::ClientRpc(*this, "RpcResetBoxMaterialClient");
}

void ItemBoxFieldBase::RpcCreateItemBoxLight()
{
    FloorGear::ClientRpc(*this, "RpcCreateItemBoxLightClient");
}

void ItemBoxFieldBase::RpcMoveItemBoxLight()
{
    FloorGear::ClientRpc(*this, "RpcMoveItemBoxLightClient");
}

void ItemBoxFieldBase::RpcClearItemBoxLight()
{
    FloorGear::ClientRpc(*this, "RpcClearItemBoxLightClient");
}

void ItemBoxFieldBase::RpcStartChangeBoxMaterial()
{
    FloorGear::ClientRpc(*this, "RpcStartChangeBoxMaterialClient");
}

void ItemBoxFieldBase::RpcSparkItemBox()
{
    FloorGear::ClientRpc(*this, "RpcSparkItemBoxClient");
}

// ---------------- client handlers ----------------

void ItemBoxFieldBase::RpcCreateItemBoxLightClient()
{
    const Engine::Vector3 up = Engine::Vector3::Up();
    for (const Engine::Ref<_CorvidGearBase>& ref : itemBoxes)
    {
        if (!ref || !ChosenFlag(*ref))
            continue;
        _CorvidGearBase& box = *ref;
        if (Engine::SceneObject* root = box.GetPY_root())
            root->GetTransform()->SetLocalPosition(up * SetHeight);
        if (Engine::LineRenderer* beam = BeamOf(box))
        {
            const Engine::Vector3 top = box.GetTransform()->Position() + up * lightHeight;
            beam->widthMultiplier = kBeamWidth;
            beam->useWorldSpace = true;
            beam->SetPositionCount(2);
            beam->SetPosition(0, top);
            beam->SetPosition(1, top);
            beam->SetEnabled(true);
        }
    }
}

void ItemBoxFieldBase::RpcMoveItemBoxLightClient()
{
    const Engine::Vector3 up = Engine::Vector3::Up();
    const float t = tickTime;
    const float a = appearingTime;
    for (const Engine::Ref<_CorvidGearBase>& ref : itemBoxes)
    {
        if (!ref || !ChosenFlag(*ref))
            continue;
        Engine::LineRenderer* beam = BeamOf(*ref);
        if (beam == nullptr)
            continue;
        const Engine::Vector3 at = ref->GetTransform()->Position();
        Engine::Vector3 top = at + up * lightHeight;
        Engine::Vector3 bottom = at;
        if (t > 0.75f * a)
            top = at + up * (lightHeight * Engine::Mathf::Lerp(1.0f, 0.0f, (t - 0.75f * a) / (0.25f * a)));
        else if (t < 0.25f * a)
            bottom = at + up * (lightHeight * Engine::Mathf::Lerp(1.0f, 0.0f, t / (0.25f * a)));
        beam->SetPosition(0, top);
        beam->SetPosition(1, bottom);
    }
}

void ItemBoxFieldBase::RpcClearItemBoxLightClient()
{
    for (const Engine::Ref<_CorvidGearBase>& ref : itemBoxes)
    {
        if (!ref)
            continue;
        if (Engine::SceneObject* root = ref->GetPY_root())
            Engine::Tweens::LocalMoveY(root->GetTransform(), 0.0f, FallDownTime)
                .SetEase(Engine::Ease::InQuad);
        if (ChosenFlag(*ref))
            if (Engine::LineRenderer* beam = BeamOf(*ref))
                Engine::Object::Destroy(beam);
    }
}

void ItemBoxFieldBase::RpcResetBoxMaterialClient()
{
    ResetLook();
}

void ItemBoxFieldBase::RpcStartChangeBoxMaterialClient()
{
    StartDissolveLook();
}

void ItemBoxFieldBase::RpcSparkItemBoxClient()
{
    DissolveStep(tickTime);
}

// ---------------------------------------------------------------------------------------------

void ItemBoxManager::Fields(Engine::FieldVisitor& f)
{
    ItemBoxFieldBase::Fields(f);
}

void ItemBoxManager::GatherBoxes()
{
    Gather<_ItemBox>(*GetSceneObject(), itemBoxes);
}

void ItemBoxManager::EnableBox(_CorvidGearBase& box)
{
    static_cast<_ItemBox&>(box).EnableItemBox();
}

void ItemBoxManager::DisableBox(_CorvidGearBase& box)
{
    static_cast<_ItemBox&>(box).DisableItemBox();
}

void ItemBoxManager::ShowBox(_CorvidGearBase& box, bool show)
{
    static_cast<_ItemBox&>(box).ShowItemBox(show);
}

bool& ItemBoxManager::SelfControlledFlag(_CorvidGearBase& box)
{
    return static_cast<_ItemBox&>(box).selfControlled;
}

bool& ItemBoxManager::ChosenFlag(_CorvidGearBase& box)
{
    return static_cast<_ItemBox&>(box).isChosen;
}

void ItemBoxManager::ResetLook()
{
    if (boxMaterial_TP)
        boxMaterial_TPChange = std::make_shared<Engine::Material>(*boxMaterial_TP);
    for (const Engine::Ref<_CorvidGearBase>& box : itemBoxes)
        if (box)
            ForMeshes(*box, false,
                      [this](Engine::MeshRenderer& mesh) { mesh.SetSharedMaterial(boxMaterial); });
}

void ItemBoxManager::StartDissolveLook()
{
    if (!boxMaterial_TPChange)
        return;
    boxMaterial_TPChange->SetFloat(kDissolveProperty, 1.0f);
    for (const Engine::Ref<_CorvidGearBase>& box : itemBoxes)
        if (box)
            ForMeshes(*box, false,
                      [this](Engine::MeshRenderer& mesh) { mesh.SetSharedMaterial(boxMaterial_TPChange); });
}

void ItemBoxManager::DissolveStep(float t)
{
    if (boxMaterial_TPChange)
        boxMaterial_TPChange->SetFloat(kDissolveProperty, std::max(0.0f, 1.0f - t / disappearingTime));
}

// ---------------------------------------------------------------------------------------------

void ItemBoxAddManager::Fields(Engine::FieldVisitor& f)
{
    ItemBoxFieldBase::Fields(f);
}

void ItemBoxAddManager::GatherBoxes()
{
    Gather<SetItemNum>(*GetSceneObject(), itemBoxes);
}

void ItemBoxAddManager::EnableBox(_CorvidGearBase& box)
{
    static_cast<SetItemNum&>(box).EnableItemBox();
}

void ItemBoxAddManager::DisableBox(_CorvidGearBase& box)
{
    static_cast<SetItemNum&>(box).DisableItemBox();
}

void ItemBoxAddManager::ShowBox(_CorvidGearBase& box, bool show)
{
    static_cast<SetItemNum&>(box).ShowItemBox(show);
}

bool& ItemBoxAddManager::SelfControlledFlag(_CorvidGearBase& box)
{
    return static_cast<SetItemNum&>(box).selfControlled;
}

bool& ItemBoxAddManager::ChosenFlag(_CorvidGearBase& box)
{
    return static_cast<SetItemNum&>(box).isChosen;
}

void ItemBoxAddManager::ResetLook()
{
    for (const Engine::Ref<_CorvidGearBase>& box : itemBoxes)
        if (box)
            ForMeshes(*box, true,
                      [this](Engine::MeshRenderer& mesh) { mesh.SetSharedMaterial(boxMaterial); });
}

void ItemBoxAddManager::StartDissolveLook()
{
    for (const Engine::Ref<_CorvidGearBase>& box : itemBoxes)
        if (box)
            ForMeshes(*box, true,
                      [this](Engine::MeshRenderer& mesh) { mesh.SetSharedMaterial(boxMaterial_TP); });
}

void ItemBoxAddManager::DissolveStep(float t)
{
    if (boxMaterial_TP)
        boxMaterial_TP->SetFloat(kDissolveProperty, 1.0f - t / disappearingTime);
}

} // namespace Wobbly
