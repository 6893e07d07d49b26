#pragma once
// One tick of a human character's continuous control, as the owning phone captured it: the jump and
// attack keys (pressed this tick, held), the two movement axes, the camera-relative input force the
// walker computed at capture and the camera rotation.
//
// Wire: the four flags as one bit each, then nine 32-bit floats (the axes, x, y, z of the force and
// x, y, z, w of the rotation): 292 bits. The rotation is read back without normalising.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/objects/commands/ISerializableCommandItem.h"

namespace Wobbly
{

class PlayerCommandInput final : public Corvid::Network::ISerializableCommandItem<PlayerCommandInput>
{
public:
    static constexpr int32_t kBits = 4 + 9 * 32;

    bool isJump = false;
    bool isJumping = false;
    bool isAttack = false;
    bool isAttacking = false;
    float horizontalMovementInput = 0.0f;
    float verticalMovementInput = 0.0f;
    Engine::Vector3 delayedInputForce;
    Engine::Quaternion cameraQuat = Engine::Quaternion::Identity();

    void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const override;
    void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) override;
    void CopyFrom(const PlayerCommandInput& other) override;
};

} // namespace Wobbly
