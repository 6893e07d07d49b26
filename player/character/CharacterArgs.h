/*
 * Picks an ArgValue overload by each argument's type and gathers the results, in call order, into
 * one array value.
 */
#pragma once
// The argument array of a character's remote call, built from plain values.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/room/wire/Value.h"

#include <string>
#include <type_traits>
#include <utility>

namespace Wobbly
{

inline Corvid::Network::Value ArgValue(Engine::Vector3 v)
{
    return Corvid::Network::Value(Corvid::Network::CorvidVector3{v.x, v.y, v.z});
}
inline Corvid::Network::Value ArgValue(Engine::Quaternion q)
{
    return Corvid::Network::Value(Corvid::Network::CorvidQuaternion{q.x, q.y, q.z, q.w});
}
inline Corvid::Network::Value ArgValue(const std::string& s)
{
    return Corvid::Network::Value(s);
}
inline Corvid::Network::Value ArgValue(Corvid::Network::CustomObject o)
{
    return Corvid::Network::Value(std::move(o));
}
// Takes bool and the number types as they are, without widening. A string literal is not
// arithmetic, so it converts to std::string and uses that overload.
template <class T> Corvid::Network::Value ArgValue(T v) requires std::is_arithmetic_v<T>
{
    return Corvid::Network::Value(v);
}

template <class... T> Corvid::Network::Value Args(T&&... values)
{
    // A braced list is evaluated left to right, so the elements keep the order of the arguments.
    return Corvid::Network::Value(Corvid::Network::ObjectArray{{ArgValue(std::forward<T>(values))...}});
}

} // namespace Wobbly
