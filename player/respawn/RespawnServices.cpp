/*
 * Holds one process-wide pointer for each service the respawn code looks up, and tells bots from
 * other characters. The setters replace the pointer without taking ownership, so whoever installs
 * a part must set null before destroying it.
 */
#include "player/respawn/RespawnServices.h"

#include "engine/scene/SceneObject.h"
#include "player/character/Player_AI.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{
namespace
{
IPlayerLevelFlow* gFlow = nullptr;
IPlayerEventLog* gLog = nullptr;
IRespawnPresentation* gRespawnPresentation = nullptr;
} // namespace

bool CarriesBotCharacter(const Engine::SceneObject& object)
{
    if (object.GetComponent<Player_AI>() != nullptr)
        return true;
    // Without a Player_AI the walker character's own kind decides; an object with neither
    // component is not a bot.
    const IWalkerCharacter* character = object.GetComponent<IWalkerCharacter>();
    return character != nullptr && character->Kind() == CharacterKind::Bot;
}

IPlayerLevelFlow* IPlayerLevelFlow::Current()
{
    return gFlow;
}

void IPlayerLevelFlow::SetCurrent(IPlayerLevelFlow* flow)
{
    gFlow = flow;
}

IPlayerEventLog* IPlayerEventLog::Current()
{
    return gLog;
}

void IPlayerEventLog::SetCurrent(IPlayerEventLog* log)
{
    gLog = log;
}

IRespawnPresentation* IRespawnPresentation::Current()
{
    return gRespawnPresentation;
}

void IRespawnPresentation::SetCurrent(IRespawnPresentation* presentation)
{
    gRespawnPresentation = presentation;
}

} // namespace Wobbly
