/*
 * Gives ScoringArea its network layout, two gear base fields, and names the packer and frame types
 * for it.
 */
#pragma once
#include "gear/modes/party/ScoringArea.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::ScoringArea>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // No score is listed here, so a score kept on the area is not sent by way of this table.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_ScoringArea = Network::Packer<Wobbly::ScoringArea>;
using PackFrame_ScoringArea = Network::PackFrameOf<Wobbly::ScoringArea>;
} // namespace Corvid::Compression::Internal
