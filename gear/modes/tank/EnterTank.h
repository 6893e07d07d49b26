#pragma once
// The tank body of the tank hunt. During the pre-start count-down the server binds the character that
// touches it: the character's body keeps only the axes `dontFreezenAxis` leaves free (and always its
// height), stops, and carries the tank as a child; the phones learn the rider by "SetParent". The
// first rider stays: later touches, and the same rider's later physics steps, bind nothing and send
// nothing. On the rider's own phone the gun barrel follows the camera's heading unless the rider aims.
// The tank cannon aims and fires along `GunBarrelTF`. No synchronised fields. Main thread only.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>

namespace Engine
{
class FieldVisitor;
class Transform;
struct Contact;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

class EnterTank : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    void OnContactStay(const Engine::Contact& contact) override;
    void OnLateFrame() override;

    // Client handler: the server bound the character of the view.
    void SetParent(int32_t viewId);

    // Binds the character as the rider (every peer): its constraints, a stop and the tank under it.
    // False when it has no body.
    bool Bind(PlayerBase& character);
    // The constraints a rider's body gets.
    Engine::RigidbodyConstraints RiderConstraints() const;
    // The tank of a character: the one it carries, or null.
    static EnterTank* Of(const PlayerBase& character);

    // Where the barrel points (its forward), the tank's own when no barrel is set.
    Engine::Transform* Barrel() const;

    void Fields(Engine::FieldVisitor& f);

    Engine::RigidbodyConstraints dontFreezenAxis = Engine::RigidbodyConstraints::None;
    Engine::Ref<Engine::Transform> GunBarrelTF;
    bool isAiming = false;
    Engine::Ref<PlayerBase> player;

    // "SetParent" calls this peer sent (the server sends one per rider).
    uint32_t SetParentSent() const { return setParentSent; }

    CORVID_RPC_CLASS(EnterTank, NetworkBehaviorAdapter, CORVID_RPC_SERVER_ONLY(SetParent))

private:
    uint32_t setParentSent = 0;
};

} // namespace Wobbly
