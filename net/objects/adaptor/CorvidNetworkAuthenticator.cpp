#include "net/objects/adaptor/CorvidNetworkAuthenticator.h"

#include "engine/services/Log.h"
#include "net/room/model/Player.h"

namespace Corvid::Network
{
namespace
{
bool SameText(const Utilities::Hashtable& changed, const char* key, const std::string& kept)
{
    const Value* value = changed.Find(Value(key));
    if (value == nullptr)
    {
        return true;
    }
    const std::string* text = value->Get<std::string>();
    return text != nullptr && *text == kept;
}
} // namespace

void CorvidNetworkAuthenticator::OnEvent(const CustomEvent& customEvent)
{
    OnMessageEvent(customEvent);
}

const CorvidNetworkAuthenticator::AuthenticatedProperties*
CorvidNetworkAuthenticator::FindAuthenticated(std::int32_t actorNr) const
{
    const auto it = _authenticated.find(actorNr);
    return it == _authenticated.end() ? nullptr : &it->second.properties;
}

bool CorvidNetworkAuthenticator::IsAuthenticatedElsewhere(std::int32_t actorNr, std::uint64_t uid) const
{
    for (const auto& [actor, kept] : _authenticated)
    {
        if (actor != actorNr && kept.uid == uid)
        {
            return true;
        }
    }
    return false;
}

Utilities::Hashtable CorvidNetworkAuthenticator::PropertiesOf(const AuthenticatedProperties& properties)
{
    Utilities::Hashtable table(2);
    table.Set(Value(BasicInfoProperty), Value(properties.basicInfo));
    table.Set(Value(DeviceInfoProperty), Value(properties.deviceInfo));
    return table;
}

void CorvidNetworkAuthenticator::KeepAuthenticated(Player& participant, std::uint64_t uid,
                                                   AuthenticatedProperties properties)
{
    Kept& kept = _authenticated[participant.ActorNumber()];
    kept.uid = uid;
    kept.properties = std::move(properties);
    participant.SetCustomProperties(PropertiesOf(kept.properties));
}

void CorvidNetworkAuthenticator::ForgetAuthenticated(std::int32_t actorNr)
{
    _authenticated.erase(actorNr);
}

void CorvidNetworkAuthenticator::OnPlayerPropertiesUpdate(Player* target, const Utilities::Hashtable& changed)
{
    NetworkBehaviorAdapter::OnPlayerPropertiesUpdate(target, changed);
    if (!isServer() || target == nullptr)
    {
        return;
    }
    const auto it = _authenticated.find(target->ActorNumber());
    if (it == _authenticated.end())
    {
        return;
    }
    const Kept& kept = it->second;
    if (SameText(changed, BasicInfoProperty, kept.properties.basicInfo) &&
        SameText(changed, DeviceInfoProperty, kept.properties.deviceInfo))
    {
        return;
    }
    ++_refusedPropertyWrites;
    Engine::Log::Warning("Authentication: actor " + std::to_string(target->ActorNumber()) +
                         " wrote its profile properties after authentication; refused, the "
                         "authenticated profile of uid " +
                         std::to_string(kept.uid) + " stays");
    target->SetCustomProperties(PropertiesOf(kept.properties));
}

void CorvidNetworkAuthenticator::OnPlayerLeftRoomServer(Player* player)
{
    NetworkBehaviorAdapter::OnPlayerLeftRoomServer(player);
    if (player != nullptr)
    {
        ForgetAuthenticated(player->ActorNumber());
    }
}

} // namespace Corvid::Network
