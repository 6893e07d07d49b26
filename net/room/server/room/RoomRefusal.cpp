#include "net/room/server/room/RoomRefusal.h"

#include <array>

namespace Corvid::Network::Server
{

namespace
{
constexpr std::array<std::string_view, RoomRefusalCount> RefusalNames{
    "spoofed_sender",   "foreign_player_properties",
    "server_owned_key", "room_properties_not_master",
    "wrong_key_type",   "expected_values_mismatch",
    "foreign_removal",  "view_id_outside_block",
    "create_not_local", "second_room",
    "cache_full",       "global_cache_not_master",
    "server_call_from_client", "unregistered_call",
    "foreign_view_state",      "server_driven_view_state",
    "second_character",
};
constexpr std::array<std::string_view, RoomRefusalCount> Metrics{
    "refused_spoofed_sender",   "refused_foreign_player_properties",
    "refused_server_owned_key", "refused_room_properties_not_master",
    "refused_wrong_key_type",   "refused_expected_values_mismatch",
    "refused_foreign_removal",  "refused_view_id_outside_block",
    "refused_create_not_local", "refused_second_room",
    "refused_cache_full",       "refused_global_cache_not_master",
    "refused_server_call_from_client", "refused_unregistered_call",
    "refused_foreign_view_state",      "refused_server_driven_view_state",
    "refused_second_character",
};
} // namespace

std::string_view RoomRefusalName(RoomRefusal refusal)
{
    const auto i = static_cast<std::size_t>(refusal);
    return i < RefusalNames.size() ? RefusalNames[i] : "unknown";
}

std::string_view RoomRefusalMetric(RoomRefusal refusal)
{
    const auto i = static_cast<std::size_t>(refusal);
    return i < Metrics.size() ? Metrics[i] : "refused_unknown";
}

} // namespace Corvid::Network::Server
