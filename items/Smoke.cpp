/*
 * The transmitter turns the aim into a pitch between its two limits and, on the server, releases
 * the ball along the walker's facing. The ball records its root's local position as the start of
 * the curve, then Step moves it along and turns it into its direction of travel. GetCharacter
 * decides who can be touched, and AddForceToChar uses the list of view ids to sound once for each
 * of them.
 */
#include "items/Smoke.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "items/ThrownItemSupport.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

void SmokeTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("smoke", smoke);
    f.Field("MinAngle", MinAngle);
    f.Field("MaxAngle", MaxAngle);
}

void SmokeTransmitter::OnUsed()
{
    if (!isServer())
        return;
    AdvancedWalkerController* walker = OwnerWalker();
    const bool bot = walker != nullptr && GearCommon::CarriesBot(*walker);
    // A missing walker counts as not a bot here, and its rotation falls back to identity below.
    shootAngle = ThrownItems::ClampPitch(shootAngle, MinAngle, MaxAngle, !bot);
    const Engine::Quaternion rotation =
        walker != nullptr ? walker->getRotation() : Engine::Quaternion::Identity();
    // The pitch stands on the right so that it turns about the walker's own sideways axis. In the
    // other order, a walker facing along world X would only roll the ball about its heading.
    Release(smoke, rotation * Engine::Quaternion::Euler(shootAngle, 0.0f, 0.0f));
}

float SmokeTransmitter::GetItemAngle(float ratio)
{
    return ThrownItems::ThrowPitch(MinAngle, MaxAngle, ratio);
}

void SmokeTransmitter::ShowItemController(AdvancedWalkerController& owner)
{
    Engine::SceneObject* controller = itemController.Get();
    if (controller == nullptr)
        return;
    controller->SetActive(true);
    Engine::Transform* t = controller->GetTransform();
    // Setting the whole rotation first drops the pitch of the previous call; otherwise the Rotate
    // below would add up from call to call.
    t->SetRotation(owner.getRotation());
    if (const IItemAimInput* input = IItemAimInput::Current())
    {
        // The same formula as GetItemAngle. Without an aim input, shootAngle keeps its last value
        // and the controller stays level with the owner's rotation.
        shootAngle = ThrownItems::ThrowPitch(MinAngle, MaxAngle, input->PropButtonVerticalRatio());
        t->Rotate(Engine::Vector3::Right(), shootAngle, Engine::Space::Self);
    }
    t->SetPosition(SpawnPosition());
}

Smoke::Smoke()
{
    ItemType = static_cast<int32_t>(GearItemType::Smoke);
}

void Smoke::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
}

void Smoke::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    if (PY_root)
        orig = PY_root->GetTransform()->LocalPosition();
}

void Smoke::InitGearClient()
{
    ItemObjectBase::InitGearClient();
    // On a peer that is also the server, the start taken by InitGearServer stands; reading it
    // again could pick up a root that has already moved.
    if (PY_root && !isServer())
        orig = PY_root->GetTransform()->LocalPosition();
}

bool Smoke::IsReadyToTrigger(float)
{
    const Engine::Rigidbody* body = rigid.Get();
    // A ball handed over to physics is no longer kinematic and so never ready; neither is one
    // without a body.
    return body != nullptr && body->IsKinematic();
}

void Smoke::UpdateGearOrientation(float deltaTime)
{
    Step(deltaTime);
}

void Smoke::UpdateGearPresentation(float deltaTime)
{
    // Only a pure client steps here; elsewhere UpdateGearOrientation is the one caller of Step, so
    // the flight does not advance twice.
    if (isClientOnly())
        Step(deltaTime);
    FollowPhysicsRoot();
}

void Smoke::Step(float deltaTime)
{
    if (!StepCurveFlight(deltaTime, rigid.Get(), orig, lastPos))
        return;
    Engine::Transform* root = PY_root->GetTransform();
    const Engine::Vector3 heading = root->Position() - lastPos;
    // A ball that has not moved has no heading to look along, so it keeps its rotation.
    if (heading.SqrMagnitude() > 0.0f)
        root->SetRotation(Engine::Quaternion::LookRotation(heading, Engine::Vector3::Up()));
}

void Smoke::AddForceToChar(PlayerInfo& record, float)
{
    const Engine::SceneObject* character = record.character.Get();
    const Corvid::Network::CorvidNetworkView* view =
        character != nullptr ? Corvid::Network::CorvidNetworkView::Get(*character) : nullptr;
    if (view == nullptr)
        return;
    // This guards the sound alone: no force is applied in this method, so a repeated call for the
    // same character simply ends here.
    if (std::find(hitPlayers.begin(), hitPlayers.end(), view->ViewID()) != hitPlayers.end())
        return;
    hitPlayers.push_back(view->ViewID());
    GameSoundPlayer::Play(SoundType::Collide, GetTransform()->Position());
}

AdvancedWalkerController* Smoke::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    // While ownerId is 0 the thrower could not be told apart, so nobody is accepted.
    if (walker == nullptr || ownerId == 0 || walker->IsInvincible())
        return nullptr;
    const Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetworkView::Get(*walker);
    if (view != nullptr && view->ViewID() == ownerId)
        return nullptr;
    return walker;
}

bool Smoke::IsHitTarget(PlayerBase&)
{
    // The knocks come from the gear base's effect step; the hit path only reports the character.
    return true;
}

} // namespace Wobbly
