#include "gear/core/BrokenFloor.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearFactory.h"
#include "player/items/GearItemType.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

std::map<int32_t, int32_t> BrokenFloor::IceNumber;

int32_t BrokenFloor::StandingCount(const AdvancedWalkerController& walker)
{
    auto it = IceNumber.find(walker.GetInstanceId());
    return it != IceNumber.end() ? it->second : 0;
}

void BrokenFloor::OtherEnter(Engine::SceneObject& object)
{
    if (!isServer())
        return;
    Engine::Transform* parent = object.GetTransform()->GetParent();
    if (parent == nullptr)
        return;
    const IItemWorldObject* item = parent->GetSceneObject()->GetComponent<IItemWorldObject>();
    if (item == nullptr)
        return;
    const int32_t type = item->WorldItemType();
    if (type == ItemIdOf(GearItemType::Bomb) || type == ItemIdOf(GearItemType::Boomerang))
        ++alreadyTriggerTimes;
}

void BrokenFloor::UpdateGearOrientation(float deltaTime)
{
    if (alreadyTriggerTimes < triggerTimes)
        return;
    crushingLeadNowTime += deltaTime;
    if (crushingLeadNowTime < crushingLeadTime)
        return;
    Engine::Log::Info("BrokenFloor: " + GetSceneObject()->GetName() + " broke");
    onBreak.Invoke();
    SetRoots(false);
    FloorGear::ClientRpc(*this, "RpcSetActive");
    FloorGear::ClientRpc(*this, "RpcGenerateIceBoom");
    alreadyTriggerTimes = 0;
    crushingLeadNowTime = 0.0f;
    Invoke("DestoryBrokenFloorOnClient", kEffectLifetime,
           [this] { FloorGear::ClientRpc(*this, "RpcDestoryBrokenFloor"); });
    if (resetTime > 0.0f)
        Invoke("ReGenerateFloor", resetTime,
               [this]
               {
                   ReGenerateFloor();
                   FloorGear::ClientRpc(*this, "RpcReGenerateFloor");
               });
}

void BrokenFloor::SetRoots(bool active)
{
    if (Engine::SceneObject* physics = PY_root.Get(); physics != nullptr && physics != GetSceneObject())
        physics->SetActive(active);
    if (Engine::SceneObject* look = PR_root.Get(); look != nullptr && look != GetSceneObject())
        look->SetActive(active);
}

void BrokenFloor::ReGenerateFloor()
{
    SetRoots(true);
}

void BrokenFloor::RpcSetActive()
{
    if (isClient())
        SetRoots(false);
}

void BrokenFloor::RpcGenerateIceBoom()
{
    if (!isClient())
        return;
    if (!iceBoomTemplate && !IceBoomEffect.empty())
        iceBoomTemplate = Engine::AssetStore::Main().LoadTemplate(IceBoomEffect);
    if (BF)
        GearFactory::Instance()->ReturnEffectInstance(BF.Get());
    BF = GearFactory::Instance()->GenerateEffect(iceBoomTemplate.get(), GetTransform()->Position(),
                                                 Engine::Quaternion::Identity(), nullptr);
}

void BrokenFloor::RpcDestoryBrokenFloor()
{
    if (isClient())
        DestoryBrokenFloorOnClient();
}

void BrokenFloor::DestoryBrokenFloorOnClient()
{
    if (BF)
        GearFactory::Instance()->ReturnEffectInstance(BF.Get());
    BF = nullptr;
}

void BrokenFloor::RpcReGenerateFloor()
{
    if (isClient())
        ReGenerateFloorOnClient();
}

void BrokenFloor::ReGenerateFloorOnClient()
{
    SetRoots(true);
}

void BrokenFloor::SelfEnter(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    const int32_t id = walker->GetInstanceId();
    auto it = IceNumber.find(id);
    if (it != IceNumber.end())
    {
        ++it->second;
    }
    else
    {
        IceNumber[id] = 1;
        walker->inertia = inertia;
    }
    standing[id] = walker;
}

void BrokenFloor::SelfExit(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    const int32_t id = walker->GetInstanceId();
    if (standing.erase(id) == 0 && IceNumber.count(id) == 0)
        return;
    Leave(id, walker);
}

void BrokenFloor::Leave(int32_t walkerId, AdvancedWalkerController* walker)
{
    auto it = IceNumber.find(walkerId);
    if (it == IceNumber.end())
        return;
    if (--it->second < 1)
    {
        IceNumber.erase(it);
        if (walker != nullptr)
            walker->inertia = 0.0f;
    }
}

void BrokenFloor::OnDestroyed()
{
    // The level goes with its tiles; no exit reaches them.
    for (auto& [id, walker] : standing)
        Leave(id, walker.Get());
    standing.clear();
    CorvidGearBase::OnDestroyed();
}

void BrokenFloor::ResetGear()
{
    CorvidGearBase::ResetGear();
    SetRoots(true);
    CancelInvoke("DestoryBrokenFloorOnClient");
    CancelInvoke("ReGenerateFloor");
}

void BrokenFloor::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("IceBoomEffect", IceBoomEffect);
    f.Field("triggerTimes", triggerTimes);
    f.Field("crushingLeadTime", crushingLeadTime);
    f.Field("resetTime", resetTime);
    f.Field("inertia", inertia);
    f.Field("onBreak", onBreak);
}

} // namespace Wobbly
