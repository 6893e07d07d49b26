#include "player/character/Player_AI.h"

namespace Wobbly
{

Player_AI::~Player_AI() = default;

void Player_AI::JumpAttack() {}

void Player_AI::SpecialAttack() {}

void Player_AI::PushAttack(int32_t attackType)
{
    (void)attackType;
}

void Player_AI::OnAttackPlayer(Engine::SceneObject& detected)
{
    (void)detected;
}

void Player_AI::RpcOnAttackPushAI() {}

void Player_AI::RpcOnSpecialAttackAI() {}

void Player_AI::RpcOnAttackPushClientAI() {}

void Player_AI::RpcOnSpecialAttackClientAI() {}

} // namespace Wobbly
