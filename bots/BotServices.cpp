/*
 * Answers the bots' questions by reading the battle controller and the level flow afresh on each
 * call, so no pointer to either is kept from one scene to the next. Current() prefers a registered
 * object and otherwise hands out a function-local static, but only while the controller or flow
 * behind it exists. The queries repeat that null check and fall back to a neutral value, so a
 * caller that kept the pointer past the scene still gets an answer.
 */
#include "bots/BotServices.h"

#include "bots/AIConfigData.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/ILobbyService.h"
#include "modes/field/CorvidGameFlowManager_Ball.h"

#include <array>

namespace Wobbly
{
namespace
{

// The battle's own answers: the battle controller and the level flow of the current level scene.
class BattleMatch final : public IBotMatch
{
public:
    bool CanAddNewPlayer() const override
    {
        const GameFlowController* controller = GameFlowController::Instance();
        return controller != nullptr && controller->CanAddNewPlayer();
    }
    bool IsLobbyServiceAvailable() const override
    {
        const GameFlowController* controller = GameFlowController::Instance();
        const ILobbyService* lobby = controller != nullptr ? controller->LobbyService() : nullptr;
        return lobby != nullptr && lobby->IsAvailable();
    }
    uint16_t SceneId() const override
    {
        const GameFlowController* controller = GameFlowController::Instance();
        return controller != nullptr ? controller->ModeController().SceneId : 0;
    }
};

class BattleLevel final : public IBotLevel
{
public:
    NPCType NpcInputType() const override
    {
        const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
        return flow != nullptr ? flow->npcInputType : NPCType::Normal;
    }
    // The shared tuning assets, loaded once at the first bot set-up.
    std::shared_ptr<const AIConfigData> AIConfig(AILevel level) const override
    {
        const auto index = static_cast<size_t>(level);
        // A negative level wraps to a huge size_t, so this one check turns away values on both
        // sides of 0 to 2.
        if (index >= tuning.size())
            return nullptr;
        // The flag is kept apart from the pointer so that a load that returned null is remembered
        // too and not tried again.
        if (!loaded[index])
        {
            tuning[index] = AIConfigData::Load(AIConfigData::kLevelAssets[index]);
            loaded[index] = true;
        }
        return tuning[index];
    }
    bool IsAccelerated() const override
    {
        const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
        return flow != nullptr && flow->IsAccelerated();
    }
    bool DirectorHasBall() const override
    {
        // A cast from null or from another kind of flow gives null, so both cases answer false.
        const auto* ball = dynamic_cast<const CorvidGameFlowManager_Ball*>(CorvidGameFlowManager::instance);
        return ball != nullptr && ball->DirectorHasBall();
    }

private:
    mutable std::array<std::shared_ptr<const AIConfigData>, 3> tuning;
    mutable std::array<bool, 3> loaded{};
};

// Not owned: whoever registers an object must clear it again before destroying it.
IBotMatch* gMatch = nullptr;
IBotLevel* gLevel = nullptr;

} // namespace

IBotMatch* IBotMatch::Current()
{
    if (gMatch != nullptr)
        return gMatch;
    static BattleMatch battle;
    return GameFlowController::Instance() != nullptr ? &battle : nullptr;
}

void IBotMatch::SetCurrent(IBotMatch* match)
{
    gMatch = match;
}

IBotLevel* IBotLevel::Current()
{
    if (gLevel != nullptr)
        return gLevel;
    // Lives until the program ends, so tuning loaded in one level is reused in the next.
    static BattleLevel battle;
    return CorvidGameFlowManager::instance != nullptr ? &battle : nullptr;
}

void IBotLevel::SetCurrent(IBotLevel* level)
{
    gLevel = level;
}

} // namespace Wobbly
