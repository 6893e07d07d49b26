#pragma once
// The cloud matchmaker's properties of this server's match, from which a battle that does not come from
// the configuration file takes its mode, its level and its skill figures.
#include "framework/config/AppConfigModel.h"

#include <cstdint>

namespace Wobbly
{

struct BackFillMatchProp
{
    // Level id; 0 for none.
    uint16_t Level = 0;
    Wobbly::GameMode GameMode = Wobbly::GameMode::Relax;
    int32_t BasisPoint = 0;
    int32_t SequentWins = 0;
    int32_t Version = 0;
};

} // namespace Wobbly
