/*
 * Answers the facade's resimulation query straight from the command scheduler, keeping no flag
 * here.
 */
#include "net/objects/commands/CommandScheduler.h"
#include "net/objects/facade/CorvidNetwork.h"

namespace Corvid::Network
{

bool CorvidNetwork::IsResimulating()
{
    return CommandScheduler::IsResimulating();
}

} // namespace Corvid::Network
