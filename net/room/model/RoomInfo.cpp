#include "net/room/model/RoomInfo.h"

#include "net/room/model/Extensions.h"
#include "net/room/protocol/GamePropertyKey.h"

namespace Corvid::Network
{

using Utilities::Extensions;
using Utilities::Hashtable;

namespace
{
// Reads an option key of exactly type T: absent is fine, another type is a failure.
template <class T, class F> bool ReadOption(const Hashtable& properties, std::uint8_t key, F&& assign)
{
    const Value* v = properties.Find(Value(key));
    if (!v)
    {
        return true;
    }
    const T* typed = v->Get<T>();
    if (!typed)
    {
        return false;
    }
    assign(*typed);
    return true;
}
} // namespace

RoomInfo::RoomInfo(std::string name_, const Hashtable* roomProperties) : name(std::move(name_))
{
    RoomInfo::InternalCacheProperties(roomProperties);
}

bool RoomInfo::InternalCacheProperties(const Hashtable* properties)
{
    if (!properties || properties->Empty())
    {
        return true;
    }
    if (!ReadOption<bool>(*properties, GamePropertyKey::Removed, [this](bool v) { removedFromList = v; }))
    {
        return false;
    }
    if (properties->ContainsKey(GamePropertyKey::Removed) && removedFromList)
    {
        return true;
    }
    const bool ok =
        ReadOption<std::uint8_t>(*properties, GamePropertyKey::MaxPlayers,
                                 [this](std::uint8_t v) { maxPlayers = v; }) &&
        ReadOption<bool>(*properties, GamePropertyKey::IsOpen, [this](bool v) { isOpen = v; }) &&
        ReadOption<bool>(*properties, GamePropertyKey::IsVisible, [this](bool v) { isVisible = v; }) &&
        ReadOption<std::uint8_t>(*properties, GamePropertyKey::PlayerCount,
                                 [this](std::uint8_t v) { playerCount = v; }) &&
        ReadOption<std::int32_t>(*properties, GamePropertyKey::MasterClientId,
                                 [this](std::int32_t v) { masterClientId = v; }) &&
        ReadOption<std::int32_t>(*properties, GamePropertyKey::PlayerTtl,
                                 [this](std::int32_t v) { playerTtl = v; }) &&
        ReadOption<bool>(*properties, GamePropertyKey::CleanupCacheOnLeave,
                         [this](bool v) { autoCleanUp = v; });
    if (!ok)
    {
        return false;
    }
    Extensions::MergeStringKeys(customProperties, properties);
    Extensions::StripKeysWithNullValues(customProperties);
    return true;
}

} // namespace Corvid::Network
