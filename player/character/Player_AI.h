#pragma once
// The character of a bot, a `PlayerBase` and not a `Player`: code tells humans from bots by these two
// types. It lives beside the human character because gear, items and modes below the bots' folder must
// recognise a bot's character; the bots' folder adds its behaviour (start-up with a profile, inputs) and
// installs the bot's rules of hits, attacks and ragdoll (`IBotCharacterRules`), which the overrides
// here hand over to. Here: its number, and the attack steps the walker asks of a bot on the battle
// server.
#include "player/character/PlayerBase.h"

#include <cstdint>
#include <functional>

namespace Wobbly
{

class Player_AI;

// What a bot character does differently from a human's, supplied by the bots' folder. Without it a bot
// takes hits, builds its ragdoll and avatar like the base character and its attack window hits nothing.
class IBotCharacterRules
{
public:
    virtual ~IBotCharacterRules() = default;
    virtual void SetRagdollMaster(Player_AI& bot) = 0;
    virtual void CreateAvatarOnServer(Player_AI& bot) = 0;
    virtual void BeCommonAttacked(Player_AI& bot, PlayerBase& attacker,
                                  AdvancedWalkerController& attackerWalker) = 0;
    virtual void BeJumpAttacked(Player_AI& bot, PlayerBase& attacker, Engine::Vector3 push) = 0;
    virtual void OnAttackPlayer(Player_AI& bot, Engine::SceneObject& detected) = 0;
    // Gear that carries a bot stops its random wandering while it rides.
    virtual void SetRandomMoveLocker(Player_AI& bot, bool locked) = 0;

    static IBotCharacterRules* Current();
    static void SetCurrent(IBotCharacterRules* rules);
};

class Player_AI : public PlayerBase
{
public:
    Player_AI();
    ~Player_AI() override;

    // A bot's player number is its bot number.
    int32_t GetPlayerNr() const override { return AINr; }
    CharacterKind Kind() const override { return CharacterKind::Bot; }
    // The bot's attacks and animations the walker raises.
    void Call(WalkerCall call, const WalkerCallArgs& args) override;

    // Battle server, when the bot is not out of control: the jump-attack test below the bot, then the
    // walker's real jump attack.
    void JumpAttack();
    // Battle server, when the bot is not out of control: open the attack window.
    void SpecialAttack();
    void PushAttack(int32_t attackType);
    // The bots' rules when installed.
    void OnAttackPlayer(Engine::SceneObject& detected) override;
    void SetRagdollMaster() override;
    void CreateAvatarOnServer() override;
    void BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker) override;
    void BeJumpAttacked(PlayerBase& attacker, Engine::Vector3 knockBack) override;
    void SetRandomMoveLocker(bool locked);

    // Server broadcasts of the bot's push and special attack animations.
    void RpcOnAttackPushAI();
    void RpcOnSpecialAttackAI();
    void RpcOnAttackPushClientAI();
    void RpcOnSpecialAttackClientAI();

    int32_t AINr = -1;

    CORVID_RPC_CLASS(Player_AI, PlayerBase, CORVID_RPC_SERVER_ONLY(RpcOnAttackPushClientAI),
                     CORVID_RPC_SERVER_ONLY(RpcOnSpecialAttackClientAI))
};

} // namespace Wobbly
