#include "bots/BotServices.h"

namespace Wobbly
{
namespace
{
IBotMatch* gMatch = nullptr;
IBotLevel* gLevel = nullptr;
} // namespace

IBotMatch* IBotMatch::Current()
{
    return gMatch;
}

void IBotMatch::SetCurrent(IBotMatch* match)
{
    gMatch = match;
}

IBotLevel* IBotLevel::Current()
{
    return gLevel;
}

void IBotLevel::SetCurrent(IBotLevel* level)
{
    gLevel = level;
}

} // namespace Wobbly
