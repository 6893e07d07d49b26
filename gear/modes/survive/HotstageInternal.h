#pragma once
// Helpers shared by Hotstage's source files; nothing outside them includes this.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine
{
class SceneObject;
} // namespace Engine

namespace Wobbly::HotstageInternal
{

extern const Engine::Quaternion kHalfTurn;

// Physics takes a collider's size with its scale when the collider is attached, so a piece scaled
// after its copy was made has its colliders attached again.
void SetPieceScale(Engine::SceneObject& piece, Engine::Vector3 scale);

} // namespace Wobbly::HotstageInternal
