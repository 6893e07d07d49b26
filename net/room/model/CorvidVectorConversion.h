#pragma once

// The instantiate message's plain vector records, built from and turned back into engine values.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/room/wire/CorvidVector.h"

namespace Corvid::Network
{

inline CorvidVector3 ToCorvidVector3(const Engine::Vector3& v)
{
    return {v.x, v.y, v.z};
}

inline CorvidQuaternion ToCorvidQuaternion(const Engine::Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}

inline Engine::Vector3 ToEngine(const CorvidVector3& v)
{
    return {v.x, v.y, v.z};
}

inline Engine::Quaternion ToEngine(const CorvidQuaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}

} // namespace Corvid::Network
