/*
 * Gives a scene character a generated profile on the server, stores it in the player record and
 * sends the clients the same data.
 */
#include "bots/NPC_AI.h"

#include "match/PlayerInfoGen.h"
#include "net/room/wire/Value.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"

#include <memory>

namespace Wobbly
{

void NPC_AI::OnStartServer()
{
    const std::shared_ptr<PlayerWrapper>& record = PlayerWrap();
    if (!record)
        return;
    auto profile = std::make_shared<PlayerBasicInfo>(PlayerInfoGen::GenPlayerInfo(true));
    // Set before the profile is stored and sent, so the record and the clients see the same role.
    profile->RoleId = kRoleId;
    record->UpdateUserPlayerInfo(profile, nullptr);
    if (isServerOnly())
        CreateAvatarOnServer();
    Corvid::Network::ObjectArray arguments;
    arguments.items.emplace_back(Corvid::Network::CustomObject{*profile});
    ClientRpc("RpcSetPlayerInfoClient", Corvid::Network::Value(std::move(arguments)));
}

} // namespace Wobbly
