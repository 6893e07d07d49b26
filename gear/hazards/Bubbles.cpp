/*
 * Emits waves of bubbles and lets each burst once. On the server a routine draws the positions,
 * calls CreateBubble for each and sends the position on, and the client call ends in the same
 * CreateBubble. From there a bubble runs by itself in Life, and OnTriggerEnter does the pushing
 * once Life has added the blast sphere.
 */
#include "gear/hazards/Bubbles.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/GearCommon.h"
#include "gear/hazards/HazardLog.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "player/character/CharacterArgs.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

// ---------------- Bubble ----------------

void Bubble::Fields(Engine::FieldVisitor& f)
{
    f.Field("effect", effect);
    f.Field("bubbleRadius", bubbleRadius);
    f.Field("boomRadius", boomRadius);
    f.Field("boomForce", boomForce);
    f.Field("boomDelay", boomDelay);
}

void Bubble::OnBegin()
{
    StartRoutine("Life", Life());
}

Engine::Routine Bubble::Life()
{
    // Time is summed per frame, so the burst comes on the first frame at or past boomDelay: 0.2 s
    // at 0.02 s a frame takes about ten frames. A delay of zero bursts without waiting a frame.
    float waited = 0.0f;
    while (waited < boomDelay)
    {
        co_await Engine::NextFrame{};
        waited += Engine::Time::DeltaTime();
    }
    bursting = true;
    Engine::SphereCollider* sphere = GetSceneObject()->AddComponent<Engine::SphereCollider>();
    sphere->SetRadius(boomRadius);
    sphere->SetIsTrigger(true);
    if (Engine::SceneObject* shown = effect.Get())
    {
        shown->SetActive(true);
        // Leaving the bubble's hierarchy keeps the effect from being destroyed together with the
        // bubble below.
        shown->GetTransform()->SetParent(nullptr);
    }
    // Overlaps are found in the physics step, so the new sphere has to live through some steps;
    // destroyed at once it would push nobody.
    co_await Engine::WaitForPhysicsStep{};
    co_await Engine::WaitForPhysicsStep{};
    Engine::Object::Destroy(GetSceneObject());
}

void Bubble::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    AdvancedWalkerController* walker = object->GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || object->GetComponent<PlayerBase>() == nullptr)
        return;
    // The own player on its phone, a bot on the server.
    const bool own = GearCommon::IsClient() && GearCommon::IsLocalPlayer(*walker) == 1;
    const bool bot = GearCommon::IsServer() && GearCommon::CarriesBot(*walker);
    if (!own && !bot)
        return;
    // Height is dropped before normalising, so distance does not weaken the push. From centre
    // (100, 5, 0) a character at (101, 7, 0) gets 25 along x with the default force; one straight
    // above gets nothing, having no horizontal direction.
    Vector3 away = object->GetTransform()->Position() - GetTransform()->Position();
    away.y = 0.0f;
    walker->addVelocityChangeIgnoreMass(away.Normalized() * boomForce);
    HazardLog::Acted("Bubble", *this, "pushed", object);
}

// ---------------- BubbleGenerator ----------------

void BubbleGenerator::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("innerRadius", innerRadius);
    f.Field("outerRadius", outerRadius);
    f.Field("bubbleTemplate", bubbleTemplate);
    f.Field("bubbleRadius", bubbleRadius);
    f.Field("boomRadius", boomRadius);
    f.Field("boomForce", boomForce);
    f.Field("boomDelay", boomDelay);
    f.Field("bubbleCount", bubbleCount);
    f.Field("CDTime", CDTime);
}

void BubbleGenerator::InitGearServer()
{
    StartRoutine("WaitToEmitBubble", WaitToEmitBubble());
}

Vector3 BubbleGenerator::RandomPosition() const
{
    // The circle point gives only the direction. The distance is drawn between the ring's edges,
    // each pulled in by one bubble radius so that a whole bubble fits: 10, 20 and 2 give 12 to 18.
    // The ring must therefore be wider than two bubble radii.
    const Engine::Vector2 d = Engine::Random::InsideUnitCircle().Normalized();
    const float r = Engine::Random::Range(innerRadius + bubbleRadius, outerRadius - bubbleRadius);
    const Vector3 at = GetTransform()->Position();
    return {at.x + d.x * r, at.y + kHeight, at.z + d.y * r};
}

Engine::Routine BubbleGenerator::WaitToEmitBubble()
{
    // The first wave comes without a wait, and an empty template name ends the routine for good.
    while (!bubbleTemplate.empty())
    {
        for (int32_t i = 0; i < bubbleCount; ++i)
        {
            const Vector3 position = RandomPosition();
            CreateBubble(position);
            RpcCreateBubble(position);
        }
        co_await Engine::WaitForSeconds(CDTime);
    }
}

Bubble* BubbleGenerator::CreateBubble(Vector3 position)
{
    if (bubbleTemplate.empty())
        return nullptr;
    Engine::SceneObject* object = Corvid::Network::CorvidNetwork::TemplatePool().Instantiate(
        bubbleTemplate, position, Engine::Quaternion::Identity());
    if (object == nullptr)
        return nullptr;
    Bubble* bubble = object->GetComponent<Bubble>();
    if (bubble != nullptr)
    {
        // The generator's numbers go in before the object is activated, because Life reads
        // boomDelay and boomRadius from the bubble itself.
        bubble->bubbleRadius = bubbleRadius;
        bubble->boomRadius = boomRadius;
        bubble->boomDelay = boomDelay;
        bubble->boomForce = boomForce;
    }
    // The pool gives its copies inactive; a bubble is a plain local object.
    object->SetActive(true);
    return bubble;
}

void BubbleGenerator::RpcCreateBubble(Vector3 position)
{
    ClientRpc("RpcCreateBubbleClient", Args(position));
}

void BubbleGenerator::RpcCreateBubbleClient(Vector3 position)
{
    // A host made its bubble as the server.
    if (isServer())
        return;
    // The position arrives from the network; NaN or infinity is dropped before it can reach a
    // transform.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return;
    CreateBubble(position);
}

} // namespace Wobbly
