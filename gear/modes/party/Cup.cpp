#include "gear/modes/party/Cup.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/ParentConstraint.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "gear/modes/party/Pearl.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/roster/PlayerManager.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
Pearl* PearlOf(Engine::SceneObject& object)
{
    return object.GetComponentInParent<Pearl>();
}
} // namespace

Engine::Transform* Cup::Trigger()
{
    if (!_triggerLooked)
    {
        _triggerLooked = true;
        if (PY_root)
            if (Engine::Transform* inner = PY_root->GetTransform()->Find("InnerTrigger"))
                _trigger = inner;
    }
    return _trigger.Get();
}

void Cup::Bind(Player& character)
{
    owner = &character;
    Engine::Transform* source = character.GetTransform();
    GetTransform()->SetPosition(source->Position());
    Engine::ParentConstraint* constraint = pc.Get();
    if (constraint == nullptr)
    {
        constraint = GetSceneObject()->AddComponent<Engine::ParentConstraint>();
        pc = constraint;
    }
    Engine::ConstraintSource entry;
    entry.sourceTransform = source;
    entry.weight = 1.0f;
    constraint->SetSources({entry});
    constraint->SetTranslationOffset(0, cupPosOffset);
    constraint->constraintActive = true;
}

void Cup::InitGearServer()
{
    if (hasAuthority())
        if (Player* character = owner.Get())
            Bind(*character);
}

void Cup::InitGearClient()
{
    if (!hasAuthority() || owner)
        return;
    const Corvid::Network::Player* local = Corvid::Network::CorvidNetwork::LocalPlayer();
    PlayerManager* roster = PlayerManager::Instance();
    if (local == nullptr || roster == nullptr || !roster->HasPlayingPlayerByNr(local->ActorNumber()))
        return;
    if (Player* character = dynamic_cast<Player*>(roster->GetPlayingPlayer(local->ActorNumber())))
        Bind(*character);
}

void Cup::OtherEnter(Engine::SceneObject& object)
{
    Pearl* pearl = PearlOf(object);
    if (pearl == nullptr || !owner)
        return;
    if (isServer() && ((pearl->hasAuthority() && !hasAuthority()) || isClient()))
    {
        pearl->hasOwner = true;
        Engine::Log::Warning("[NOT_IMPLEMENTED] Owner transfer is not implemented for Corvid Network.");
    }
    if (!isClient() || !pearl->hasAuthority())
        return;
    Engine::SceneObject* held = pearl->GetSceneObject();
    if (std::none_of(pearlListInCup.begin(), pearlListInCup.end(),
                     [held](const Engine::Ref<Engine::SceneObject>& listed) { return listed.Get() == held; }))
        pearlListInCup.emplace_back(held);
    pearl->hasOwner = true;
    held->GetTransform()->SetParent(GetTransform());
    pearl->StartPearlSpeedCheck();
}

void Cup::OtherExit(Engine::SceneObject& object)
{
    Pearl* pearl = PearlOf(object);
    if (!isClient() || pearl == nullptr || !owner)
        return;
    Engine::SceneObject* held = pearl->GetSceneObject();
    std::erase_if(pearlListInCup,
                  [held](const Engine::Ref<Engine::SceneObject>& listed) { return listed.Get() == held; });
    held->GetTransform()->SetParent(nullptr);
}

void Cup::UpdateGearPresentation(float)
{
    Player* character = owner.Get();
    if (character == nullptr || !hasAuthority())
        return;
    AdvancedWalkerController* walker = character->GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    Engine::Transform* inner = Trigger();
    if (walker->isPlayerOutOfControl)
    {
        if (inner != nullptr)
            inner->GetSceneObject()->SetActive(false);
        if (enableRagdoll)
        {
            AnimationTrigger("Rotation");
            Spill();
            enableRagdoll = false;
        }
        return;
    }
    if (inner != nullptr)
        inner->GetSceneObject()->SetActive(true);
    enableRagdoll = true;
}

void Cup::Spill()
{
    std::erase_if(pearlListInCup, [](const Engine::Ref<Engine::SceneObject>& listed) { return !listed; });
    for (int32_t thrown = 0; thrown < pearlNumber && !pearlListInCup.empty(); ++thrown)
    {
        size_t highest = 0;
        float top = 0.0f;
        for (size_t i = 0; i < pearlListInCup.size(); ++i)
        {
            const Pearl* pearl = pearlListInCup[i]->GetComponent<Pearl>();
            const Engine::SceneObject* root = pearl != nullptr ? pearl->PY_root.Get() : nullptr;
            const float y = (root != nullptr ? root : pearlListInCup[i].Get())->GetTransform()->Position().y;
            if (i == 0 || y > top)
            {
                highest = i;
                top = y;
            }
        }
        Engine::SceneObject* held = pearlListInCup[highest].Get();
        pearlListInCup.erase(pearlListInCup.begin() + static_cast<std::ptrdiff_t>(highest));
        held->GetTransform()->SetParent(nullptr);
        Pearl* pearl = held->GetComponent<Pearl>();
        if (pearl != nullptr)
        {
            pearl->StopPearlSpeedCheck();
            if (pearl->PY_root)
                if (Engine::Rigidbody* body = pearl->PY_root->GetComponent<Engine::Rigidbody>())
                    body->SetIsKinematic(false);
        }
        const Engine::Vector2 tilt = Engine::Random::InsideUnitCircle();
        const float angle = static_cast<float>(Engine::Random::Range(20, 40));
        const Engine::Vector3 axis(tilt.x, tilt.y, 0.0f);
        const Engine::Vector3 direction =
            axis.SqrMagnitude() > 0.0f ? Engine::Quaternion::AngleAxis(angle, axis) * Engine::Vector3::Up()
                                       : Engine::Vector3::Up();
        if (Engine::Rigidbody* body = held->GetComponentInChildren<Engine::Rigidbody>(true))
            body->AddForce(direction * addPearlForce);
    }
}

void Cup::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("cupPosOffset", cupPosOffset);
    f.Field("pearlNumber", pearlNumber);
    f.Field("cupBeltMR", cupBeltMR);
    f.Field("addPearlForce", addPearlForce);
}

} // namespace Wobbly
