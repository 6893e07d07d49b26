/*
 * Drops a peel on the server and lets it trip one character. A contact passes GetCharacter, which
 * picks out who may touch the peel, then IsHitTarget, which wants the peel at rest, and ApplyHit
 * makes the character slip. OnPlayerEnterServer wraps the base class's handling and removes the
 * peel after a hit. The body found by TakeBody is what the resting test reads.
 */
#include "items/BananaPeel.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearFactory.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{

void BananaPeelTransmitter::Fields(Engine::FieldVisitor& f)
{
    ItemTransmitterBase::Fields(f);
    f.Field("BananaPeel", BananaPeel);
}

void BananaPeelTransmitter::OnUsed()
{
    if (!isServer())
        return;
    AdvancedWalkerController* walker = OwnerWalker();
    const Engine::Quaternion rotation =
        walker != nullptr ? walker->getRotation() : Engine::Quaternion::Identity();
    // The peel is released even without a walker, with no rotation; only the sound needs one.
    if (Release(BananaPeel, rotation) != nullptr && walker != nullptr)
        GameSoundPlayer::Play(SoundType::BananaPeel01, walker->GetTransform());
}

BananaPeel::BananaPeel()
{
    ItemType = static_cast<int32_t>(GearItemType::BananaPeel);
}

void BananaPeel::Fields(Engine::FieldVisitor& f)
{
    ItemObjectBase::Fields(f);
    f.Field("slipForce", slipForce);
}

BananaPeel* BananaPeel::Of(Engine::SceneObject& object)
{
    // Contacts arrive on child objects such as the trigger, so the search goes up through the
    // parents. A peel already marked destroyed counts as none.
    BananaPeel* peel = object.GetComponentInParent<BananaPeel>(true);
    return peel != nullptr && !peel->IsDestroyed() ? peel : nullptr;
}

void BananaPeel::OnActivated()
{
    ItemObjectBase::OnActivated();
    GameSoundPlayer::Play(SoundType::Collide, GetTransform()->Position());
}

void BananaPeel::TakeBody()
{
    if (PY_root)
        rigid = PY_root->GetComponentInChildren<Engine::Rigidbody>(true);
}

void BananaPeel::InitGearServer()
{
    ItemObjectBase::InitGearServer();
    TakeBody();
}

void BananaPeel::InitGearClient()
{
    ItemObjectBase::InitGearClient();
    TakeBody();
}

void BananaPeel::UpdateGearPresentation(float)
{
    FollowPhysicsRoot();
}

AdvancedWalkerController* BananaPeel::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* walker = GearCommon::PlayerWalker(object);
    // An ownerId of 0 means no owner is set, and such a peel accepts nobody.
    if (walker == nullptr || ownerId == 0)
        return nullptr;
    // While the protection is on, the thrower is recognised by view id and passes over the peel.
    if (selfProtecting)
    {
        const Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetworkView::Get(*walker);
        if (view != nullptr && view->ViewID() == ownerId)
            return nullptr;
    }
    return walker;
}

// Looks at vertical speed only, so a peel carried sideways by moving gear still counts as resting.
// A speed of 0.005 rests and 0.02 does not; a peel with no body rests too.
bool BananaPeel::Resting() const
{
    const Engine::Rigidbody* body = rigid.Get();
    return body == nullptr || std::fabs(body->Velocity().y) < kRestingSpeed;
}

bool BananaPeel::IsHitTarget(PlayerBase& victim)
{
    // The resting test comes before the invincibility test, so an invincible character cannot use
    // up a peel that is still falling.
    if (!ItemObjectBase::IsHitTarget(victim) || !Resting())
        return false;
    const AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker != nullptr && walker->IsInvincible())
    {
        // Used up without a slip.
        GearFactory::Instance()->Destroy(GetSceneObject());
        return false;
    }
    return walker != nullptr;
}

Engine::Vector3 BananaPeel::SlipOf(AdvancedWalkerController& walker) const
{
    // Only the direction of the motion counts, not its speed: with a slipForce of 10, a velocity
    // of (0, 3, -4) gives (0, 0, -10). A facing that points straight up or down leaves no
    // direction, and the slip is zero.
    Engine::Vector3 direction = walker.GetVelocity();
    direction.y = 0.0f;
    if (direction.x == 0.0f && direction.z == 0.0f)
    {
        direction = walker.getForward();
        direction.y = 0.0f;
    }
    return direction.SqrMagnitude() > 0.0f ? direction.Normalized() * slipForce : Engine::Vector3::Zero();
}

void BananaPeel::ApplyHit(PlayerBase& victim, int32_t)
{
    AdvancedWalkerController* walker = victim.GetComponent<AdvancedWalkerController>();
    if (walker != nullptr)
    {
        GameSoundPlayer::Play(SoundType::BananaPeel02, GetTransform()->Position());
        walker->EnableRagdoll();
        walker->enableStayCheck = true;
        walker->OutOfControl(SlipOf(*walker), Engine::ForceMode::VelocityChange);
    }
}

void BananaPeel::OnPlayerEnterServer(PlayerBase& player)
{
    // The base method returns nothing, so a longer hit list is the sign that this contact counted.
    // A refused contact leaves the length as it was, and the peel stays.
    const size_t before = HitPlayers().size();
    ItemObjectBase::OnPlayerEnterServer(player);
    // The slip uses the peel up; the server removes it for every peer.
    if (HitPlayers().size() > before)
        GearFactory::Instance()->Destroy(GetSceneObject());
}

bool BananaPeel::Touches(const Engine::SceneObject& character)
{
    return FindRecord(character) != nullptr;
}

} // namespace Wobbly
