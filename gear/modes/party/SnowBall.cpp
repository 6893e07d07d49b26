/*
 * Gives the first character to enter on the server one point, then has the ball destroyed.
 */
#include "gear/modes/party/SnowBall.h"

#include "gear/core/GearFactory.h"
#include "gear/modes/party/PartyLinks.h"

namespace Wobbly
{

bool SnowBall::IsReadyToTrigger(float)
{
    return true;
}

void SnowBall::OnPlayerEnterServer(PlayerBase& player)
{
    if (collected || !isServer())
        return;
    // Set before anything else, so further touches before the removal score nothing.
    collected = true;
    if (ISnowFlow* flow = ISnowFlow::Current())
        flow->AddScore(1, player);
    if (GearFactory* factory = GearFactory::Instance())
        factory->Destroy(GetSceneObject());
}

} // namespace Wobbly
