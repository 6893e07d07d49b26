#pragma once
// The bot spawner: on the battle server (and a host) the only way a bot enters or leaves a battle. It
// network-instantiates one bot character at the next start point, removes bots again, and keeps the
// queue of bot profiles that the backend's battle init gives; a bot takes its profile when it starts
// on the server, and a removed bot's profile goes back to the queue. The battle controller's waiting
// phase decides how many bots there are; the spawner only refuses a spawn the room cannot take.
//
// A component on the battle controller's object, for the whole process; while it lives it answers the
// match's bot interface (`IAIProvider`). Main thread only.
#include "bots/BotEnums.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "match/IAIProvider.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

namespace Wobbly
{

class PlayerBase;
struct PlayerBasicInfo;
class Player_AI;

class AIProvider : public Engine::Component
{
public:
    static constexpr const char* kBotTemplate = "Player_AI2";
    // The predicted-command variant, in level scenes whose name ends with "cmd2".
    static constexpr const char* kCommandBotTemplate = "Player_AI2Cmd";
    static constexpr std::string_view kCommandSceneSuffix = "cmd2";

    // The spawner; every spawner stores itself here when it is constructed.
    static AIProvider* instance;

    AIProvider();
    ~AIProvider() override;
    void OnCreated() override;
    void OnDestroyed() override;

    // True when a bot object was instantiated; false without a level flow, a room, a place (waiting over
    // or the room full) or a start point.
    bool SpawnAI();
    // Removes the roster's earliest bot that is not already leaving; false when there is none.
    bool DeSpawnOneAI();
    // Its profile goes back to the queue (as Playing) and its object is network-destroyed; nothing for
    // null or for a bot already leaving.
    void DeSpawnTargetAI(Player_AI* target);
    // The head of the queue, or a generated bot profile when it is empty.
    std::shared_ptr<PlayerBasicInfo> FetchLobbyAiInfo();
    void SetAIInfoQueue(std::deque<std::shared_ptr<PlayerBasicInfo>> queue);
    // Spawns `num` bots one at a time, `interval` seconds apart; a refused spawn is retried after the
    // same wait.
    void GenAiPeriod(int32_t num, float interval);

    // The template of a level scene's bots.
    static const char* BotTemplateFor(std::string_view sceneName);
    // A new generated bot profile.
    static std::shared_ptr<PlayerBasicInfo> GenerateAiInfo();
    // Removes a bot through the spawner when there is one, else destroys its object over the network.
    static void Remove(Player_AI& bot);

    // The level flow's part on one character: its bot input, if any, takes the state (FormatNpcState;
    // a hunt bot is marked started; in the bulb level FindPath also clears its stop flag), or plays at the
    // strongest level and stops fishing (AccelerateAI).
    static void SetNpcState(PlayerBase& character, NpcState state, bool bulbFlow = false);
    static void Accelerate(PlayerBase& character);
    // The bot's automatic attack habit component on or off.
    static void SetAttackBehaviourEnabled(PlayerBase& character, bool enable);
    static void SetNpcTag(PlayerBase& character, const std::string& tag);

    std::deque<std::shared_ptr<PlayerBasicInfo>> availableAIInfo;

private:
    // The spawner as the match asks for it.
    class MatchSide final : public IAIProvider
    {
    public:
        explicit MatchSide(AIProvider& owner) : _owner(owner) {}
        void SpawnAI() override { _owner.SpawnAI(); }
        bool DeSpawnOneAI() override { return _owner.DeSpawnOneAI(); }
        void SetAvailableAIInfo(std::deque<std::shared_ptr<PlayerBasicInfo>> profiles) override
        {
            _owner.SetAIInfoQueue(std::move(profiles));
        }
        void SetNpcState(PlayerBase& character, NpcState state, bool bulbFlow) override
        {
            AIProvider::SetNpcState(character, state, bulbFlow);
        }
        void Accelerate(PlayerBase& character) override { AIProvider::Accelerate(character); }
        void SetAttackBehaviourEnabled(PlayerBase& character, bool enable) override
        {
            AIProvider::SetAttackBehaviourEnabled(character, enable);
        }
        void SetNpcTag(PlayerBase& character, const std::string& tag) override
        {
            AIProvider::SetNpcTag(character, tag);
        }

    private:
        AIProvider& _owner;
    };

    MatchSide _matchSide{*this};

    Engine::Routine GenAiPeriodRoutine(int32_t num, float interval);
};

} // namespace Wobbly
