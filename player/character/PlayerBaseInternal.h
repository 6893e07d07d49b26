#pragma once
// Helpers shared by PlayerBase's source files; nothing outside them includes this.
#include <cstdint>
#include <string>

namespace Wobbly::PlayerBaseInternal
{

// The role's skin name: the bone-rig asset name before its first "_".
std::string SkinOfRole(uint32_t roleId);

} // namespace Wobbly::PlayerBaseInternal
