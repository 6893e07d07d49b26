/*
 * Handles a pearl's landing marker, its contacts and its removal. When the gear starts on the
 * server, a client call makes phones cast a ray below the pearl and place the marker through the
 * gear factory. Contacts come in through OtherEnter: gear, or a cup for Pearllevel10, takes the
 * marker away, and the floor makes the server destroy the pearl, whose OnDestroyed clears a marker
 * still shown. On screen PR_root follows PY_root, the object that carries the physics.
 */
#include "gear/modes/party/Pearl.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearFactory.h"

namespace Wobbly
{

// ---------------- PearlBase ----------------

bool PearlBase::OnLayer(int32_t mask, const Engine::SceneObject& object)
{
    const int32_t layer = object.GetLayer();
    // The comparison is for equality, not a bit test: layer 10 matches mask 1024 but not 1024 +
    // 256, and mask 0 matches nothing. Layer 31 is left out because its bit is the sign bit of an
    // int32_t.
    return layer >= 0 && layer < 31 && mask == (1 << layer);
}

bool PearlBase::IsReadyToTrigger(float)
{
    return true;
}

void PearlBase::InitGearServer()
{
    FloorGear::ClientRpc(*this, "RpcGeneratePearlShadowClient");
}

void PearlBase::RpcGeneratePearlShadowClient()
{
    if (shadow.empty())
        return;
    const Engine::Transform* own = GetTransform();
    Engine::RaycastHit hit;
    // The ray follows the pearl's own down axis, so a tilted pearl casts at a slant. With no floor
    // within kShadowRay, an earlier marker stays.
    if (!Engine::Physics::Raycast(own->Position(), own->Up() * -1.0f, hit, kShadowRay, floorLayerMask))
        return;
    if (!_shadowTemplate)
        _shadowTemplate = Engine::AssetStore::Main().LoadTemplate(shadow);
    GearFactory* factory = GearFactory::Instance();
    if (!_shadowTemplate || factory == nullptr)
        return;
    // The old marker goes only once a new one can be made, and a repeated call still leaves a
    // single marker.
    RemoveShadow();
    pearlShadow =
        factory->GenerateEffect(_shadowTemplate.get(), hit.point + Engine::Vector3::Up() * kShadowLift,
                                Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f), nullptr);
}

void PearlBase::RemoveShadow()
{
    Engine::SceneObject* marker = pearlShadow.Get();
    // Cleared before the return, so a second call, such as OnDestroyed after a contact, does not
    // give the same marker back twice.
    pearlShadow = nullptr;
    if (marker == nullptr)
        return;
    if (GearFactory* factory = GearFactory::Instance())
        factory->ReturnEffectInstance(marker);
}

void PearlBase::RemovePearl()
{
    if (!isServer())
        return;
    if (GearFactory* factory = GearFactory::Instance())
        factory->Destroy(GetSceneObject());
}

void PearlBase::OnDestroyed()
{
    if (isClient())
        RemoveShadow();
}

void PearlBase::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("floorLayerMask", floorLayerMask);
    f.Field("gearLayerMask", gearLayerMask);
    f.Field("shadow", shadow);
    f.Field("pearlScore", pearlScore);
}

// ---------------- Pearl ----------------

void Pearl::InitGearClient()
{
    CorvidGearBase::InitGearClient();
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform());
}

void Pearl::UpdateGearPresentation(float)
{
    if (!PR_root || !PY_root)
        return;
    const Engine::Transform* physics = PY_root->GetTransform();
    PR_root->GetTransform()->SetPositionAndRotation(physics->Position(), physics->Rotation());
}

void Pearl::OtherEnter(Engine::SceneObject& object)
{
    const bool floor = OnLayer(floorLayerMask, object);
    if (floor || OnLayer(gearLayerMask, object))
    {
        if (isServer())
            FloorGear::ClientRpc(*this, "RpcDestroyShadowClient");
        // A client that sees the contact itself need not wait for the call; when that arrives
        // later, it finds no marker and does nothing.
        if (isClient())
            RemoveShadow();
    }
    if (floor)
        RemovePearl();
}

void Pearl::StartPearlSpeedCheck()
{
    // Ends an earlier check first, so at most one runs per pearl.
    StopPearlSpeedCheck();
    Engine::Rigidbody* body = PY_root ? PY_root->GetComponent<Engine::Rigidbody>() : nullptr;
    if (body == nullptr)
        return;
    speedCheck = StartRoutine(SpeedCheck(Engine::Ref<Engine::Rigidbody>(body)));
}

void Pearl::StopPearlSpeedCheck()
{
    StopRoutine(speedCheck);
    speedCheck = {};
}

// The Ref lets the loop end by itself when the body is destroyed between frames; a raw pointer
// would dangle. The speed is tested before the first wait, so a body still at rest turns kinematic
// on the first pass.
Engine::Routine Pearl::SpeedCheck(Engine::Ref<Engine::Rigidbody> body)
{
    while (Engine::Rigidbody* b = body.Get())
    {
        if (b->Velocity().Magnitude() < 0.01f)
        {
            b->SetIsKinematic(true);
            co_return;
        }
        co_await Engine::WaitForEndOfFrame();
    }
}

// ---------------- Pearllevel10, Pearltree ----------------

void Pearllevel10::InitGearClient()
{
    CorvidGearBase::InitGearClient();
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform());
}

void Pearllevel10::UpdateGearPresentation(float)
{
    if (PR_root && PY_root)
        PR_root->GetTransform()->SetPosition(PY_root->GetTransform()->Position());
}

void Pearllevel10::OtherEnter(Engine::SceneObject& object)
{
    // Floor contact sends no shadow call here; the marker goes when the pearl is destroyed.
    if (isServer() && (OnLayer(gearLayerMask, object) || OnLayer(cupLayerMask, object)))
        FloorGear::ClientRpc(*this, "DestroyShadowClient");
    if (OnLayer(floorLayerMask, object))
        RemovePearl();
}

void Pearllevel10::Fields(Engine::FieldVisitor& f)
{
    PearlBase::Fields(f);
    f.Field("cupLayerMask", cupLayerMask);
}

} // namespace Wobbly
