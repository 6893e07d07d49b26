#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Corvid::Network::Server
{

// Why the room plug-in refused a request from a client. Each refusal is logged and counted; the
// connection stays open.
enum class RoomRefusal : std::uint8_t
{
    SpoofedSender,           // a body names another connection or actor as its sender
    ForeignPlayerProperties, // player properties of another actor, not from the master
    ServerOwnedKey,          // a protocol byte key of a player, not from the server
    RoomPropertiesNotMaster, // room properties, not from the master
    WrongKeyType,            // a well-known key with a value of the wrong type
    ExpectedValuesMismatch,  // the expected values do not hold
    ForeignRemoval,          // removal or cache cleaning of an object the sender does not own
    ViewIdOutsideBlock,      // an instantiation with view ids outside the sender's block
    CreateNotLocal,          // a room creation from a remote connection
    SecondRoom,              // a connection that is in a room already asks for another
    CacheFull,               // the late-joiner cache of the actor or the room is full
    GlobalCacheNotMaster,    // room-wide caching, not from the master
    ServerCallFromClient,    // a server-to-client remote call sent by a client
    UnregisteredCall,        // a remote call whose method hash names no registered method, sent by a client
    ForeignViewState,        // state records or view updates for a view the sender does not control
    ServerDrivenViewState,   // state records or view updates for a view only the server writes, from a client
    SecondCharacter,         // a character instantiation by a client whose character is still live
    Count,
};

constexpr std::size_t RoomRefusalCount = static_cast<std::size_t>(RoomRefusal::Count);

// "spoofed_sender", ...: the log and metric name.
std::string_view RoomRefusalName(RoomRefusal refusal);
// "refused_spoofed_sender", ...: the counter's metric name.
std::string_view RoomRefusalMetric(RoomRefusal refusal);

} // namespace Corvid::Network::Server
