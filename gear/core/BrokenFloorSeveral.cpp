#include "gear/core/BrokenFloorSeveral.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/FloorGearLinks.h"
#include "net/room/wire/Value.h"

namespace Wobbly
{
namespace
{
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
} // namespace

void BrokenFloorSeveral::InitGearServer()
{
    RecordStart();
}

void BrokenFloorSeveral::InitGearClient()
{
    RecordStart();
}

void BrokenFloorSeveral::RecordStart()
{
    // A host starts both sides; the first records.
    if (started)
        return;
    started = true;
    if (Engine::SceneObject* physics = PY_root.Get())
    {
        for (Engine::BoxCollider* box : physics->GetComponentsInChildren<Engine::BoxCollider>(true))
            if (box->IsTrigger())
                localScale = box->GetTransform()->LocalScale();
    }
    // Every peer keeps the material state, so the server records the colour too and shows it again
    // unchanged.
    if (Engine::Renderer* mesh = Mesh())
        if (auto material = mesh->GetMaterial())
            originalColor = material->GetColor();
}

Engine::Renderer* BrokenFloorSeveral::Mesh() const
{
    Engine::SceneObject* look = PR_root.Get();
    return look != nullptr ? look->GetComponentInChildren<Engine::MeshRenderer>(true) : nullptr;
}

int32_t BrokenFloorSeveral::CountCharacters() const
{
    int32_t count = 0;
    for (const auto& [key, record] : characters)
    {
        const Engine::SceneObject* object = record.character.Get();
        if (object != nullptr && object->ActiveInHierarchy())
            ++count;
    }
    return count;
}

bool BrokenFloorSeveral::Visible() const
{
    const Engine::SceneObject* look = PR_root.Get();
    return look == nullptr || look->ActiveSelf();
}

void BrokenFloorSeveral::CharacterEnter()
{
    _CorvidGearBase::CharacterEnter();
    if (!isServer() || alreadyBrokenTimes >= brokenTimes)
        return;
    ++alreadyBrokenTimes;
    FloorGear::ClientRpc(*this, "RpcChangeColorClient", Value(ObjectArray{{Value(alreadyBrokenTimes)}}));
    if (alreadyBrokenTimes >= brokenTimes)
        StartRoutine(WaitToBreak());
    else if (!waitToTriggerCo.IsRunning())
        waitToTriggerCo = StartRoutine(WaitToTrigger());
}

Engine::Routine BrokenFloorSeveral::WaitToTrigger()
{
    while (alreadyBrokenTimes < brokenTimes)
    {
        co_await Engine::WaitForSeconds(CDTime);
        headCount = CountCharacters();
        if (headCount == 0)
            break;
        ++alreadyBrokenTimes;
        FloorGear::ClientRpc(*this, "RpcChangeColorClient", Value(ObjectArray{{Value(alreadyBrokenTimes)}}));
        if (alreadyBrokenTimes >= brokenTimes)
            StartRoutine(WaitToBreak());
    }
    waitToTriggerCo = {};
}

Engine::Routine BrokenFloorSeveral::WaitToBreak()
{
    co_await Engine::WaitForSeconds(beforeBrokenTime);
    Engine::Log::Info("BrokenFloorSeveral: " + GetSceneObject()->GetName() + " broke");
    SetActive(false);
    FloorGear::ClientRpc(*this, "RpcSetActiveClient", Value(ObjectArray{{Value(false)}}));
    co_await Engine::WaitForSeconds(resetTime);
    alreadyBrokenTimes = 0;
    SetActive(true);
    FloorGear::ClientRpc(*this, "RpcSetActiveClient", Value(ObjectArray{{Value(true)}}));
}

void BrokenFloorSeveral::RpcChangeColorClient(int32_t round)
{
    if (!isClient())
        return;
    // A tile without steps, or a round past them, shows fully dark instead of dividing by zero.
    const float shade =
        brokenTimes > 0 ? Engine::Mathf::Clamp01(static_cast<float>(round) / brokenTimes) : 1.0f;
    if (Engine::Renderer* mesh = Mesh())
        if (auto material = mesh->GetMaterial())
            material->SetColor(Engine::Color::Lerp(originalColor, Engine::Color::Black(), shade));
    if (round >= brokenTimes && !doTrembleCo.IsRunning())
        doTrembleCo = StartRoutine(DoTremble());
}

Engine::Routine BrokenFloorSeveral::DoTremble()
{
    const float half = trembleTime * 0.5f;
    while (true)
    {
        const Engine::Vector2 point = Engine::Random::InsideUnitCircle();
        const Engine::Vector3 target = Engine::Vector3(point.x, 0.0f, point.y) * trembleDistance;
        float elapsed = 0.0f;
        while (elapsed <= trembleTime)
        {
            float fraction = 0.0f;
            if (half > 0.0f)
                fraction = elapsed < half ? elapsed / half : 1.0f - (elapsed - half) / half;
            Engine::SceneObject* look = PR_root.Get();
            Engine::SceneObject* physics = PY_root.Get();
            if (look != nullptr && physics != nullptr && look != physics)
                look->GetTransform()->SetPosition(physics->GetTransform()->Position() +
                                                  target * Engine::Mathf::Clamp01(fraction));
            co_yield {};
            elapsed += Engine::Time::DeltaTime();
        }
    }
}

void BrokenFloorSeveral::RpcSetActiveClient(bool active)
{
    if (isServer())
        return;
    SetActive(active);
}

void BrokenFloorSeveral::SetActive(bool active)
{
    Engine::SceneObject* look = PR_root.Get();
    Engine::SceneObject* physics = PY_root.Get();
    if (active && look != nullptr)
    {
        if (physics != nullptr && physics != look)
            look->GetTransform()->SetPosition(physics->GetTransform()->Position());
        if (Engine::Renderer* mesh = Mesh())
            if (auto material = mesh->GetMaterial())
                material->SetColor(originalColor);
    }
    if (doTrembleCo.IsRunning())
        doTrembleCo.Stop();
    doTrembleCo = {};
    if (physics != nullptr)
    {
        for (Engine::BoxCollider* box : physics->GetComponentsInChildren<Engine::BoxCollider>(true))
        {
            if (box->IsTrigger())
                box->GetTransform()->SetLocalScale(active ? localScale : Engine::Vector3::Zero());
            else if (box->GetSceneObject() != physics)
                box->GetSceneObject()->SetActive(active);
        }
    }
    if (look != nullptr && look != GetSceneObject())
        look->SetActive(active);
}

void BrokenFloorSeveral::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("trembleDistance", trembleDistance);
    f.Field("trembleTime", trembleTime);
    f.Field("brokenTimes", brokenTimes);
    f.Field("CDTime", CDTime);
    f.Field("beforeBrokenTime", beforeBrokenTime);
    f.Field("resetTime", resetTime);
}

} // namespace Wobbly
