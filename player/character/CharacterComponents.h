#pragma once
// Registers the character's component types under the names character templates use, and tells the
// network layer how to recognise a human character.
namespace Corvid::Network
{
class RpcAuthority;
}

namespace Wobbly
{

// The human character's template, the one template a phone may instantiate.
inline constexpr const char* kHumanCharacterTemplate = "Player4";

void RegisterCharacterComponents();
// Lets phones instantiate the human character (every peer's authority, at network start).
void AllowClientCharacterTemplate(Corvid::Network::RpcAuthority& authority);

} // namespace Wobbly
