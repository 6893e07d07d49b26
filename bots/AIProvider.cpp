#include "bots/AIProvider.h"

#include "bots/BotServices.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/inputs/NpcCharacterInputHunt.h"
#include "bots/navigation/AiAttackBehaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/modes/territory/TerritoryLinks.h"
#include "match/PlayerInfoGen.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;

AIProvider* AIProvider::instance = nullptr;

AIProvider::AIProvider()
{
    instance = this;
}

AIProvider::~AIProvider()
{
    // A spawner that is gone must not be reached through the statics.
    if (instance == this)
        instance = nullptr;
    if (IAIProvider::Current() == &_matchSide)
        IAIProvider::SetCurrent(nullptr);
}

void AIProvider::OnCreated()
{
    IAIProvider::SetCurrent(&_matchSide);
}

void AIProvider::OnDestroyed()
{
    if (instance == this)
        instance = nullptr;
    if (IAIProvider::Current() == &_matchSide)
        IAIProvider::SetCurrent(nullptr);
}

const char* AIProvider::BotTemplateFor(std::string_view sceneName)
{
    return sceneName.ends_with(kCommandSceneSuffix) ? kCommandBotTemplate : kBotTemplate;
}

std::shared_ptr<PlayerBasicInfo> AIProvider::GenerateAiInfo()
{
    return std::make_shared<PlayerBasicInfo>(PlayerInfoGen::GenPlayerInfo(true));
}

bool AIProvider::SpawnAI()
{
    if (IBotLevel::Current() == nullptr)
        return false;
    const IBotMatch* match = IBotMatch::Current();
    if (CorvidNetwork::CurrentRoom() == nullptr || match == nullptr || !match->CanAddNewPlayer())
        return false;
    Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton();
    Engine::Transform* start = manager != nullptr ? manager->GetStartPosition() : nullptr;
    if (start == nullptr)
        return false;
    const char* templateName = BotTemplateFor(Corvid::Network::SceneManagerHelper::ActiveSceneName());
    return CorvidNetwork::Instantiate(templateName, start->Position(), start->Rotation(), 0) != nullptr;
}

bool AIProvider::DeSpawnOneAI()
{
    const PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr || roster->AiCount() <= 0)
        return false;
    // The roster drops a bot only when its object is destroyed at the end of the frame; a bot already
    // on its way out is skipped, so that removals in one frame each take another bot.
    for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
    {
        if (!entry.wrapper->IsAI())
            continue;
        auto* bot = dynamic_cast<Player_AI*>(entry.wrapper->InnerPlayer());
        if (bot == nullptr || bot->GetSceneObject()->IsDestroyRequested())
            continue;
        DeSpawnTargetAI(bot);
        return true;
    }
    return false;
}

void AIProvider::DeSpawnTargetAI(Player_AI* target)
{
    if (target == nullptr || target->GetSceneObject()->IsDestroyRequested())
        return;
    if (const std::shared_ptr<PlayerWrapper>& record = target->PlayerWrap(); record && record->BasicInfo())
    {
        record->BasicInfo()->State = PlayerState::Playing;
        availableAIInfo.push_back(record->BasicInfo());
    }
    CorvidNetwork::Destroy(target->GetSceneObject());
}

void AIProvider::Remove(Player_AI& bot)
{
    if (instance != nullptr)
        instance->DeSpawnTargetAI(&bot);
    else if (!bot.GetSceneObject()->IsDestroyRequested())
        CorvidNetwork::Destroy(bot.GetSceneObject());
}

std::shared_ptr<PlayerBasicInfo> AIProvider::FetchLobbyAiInfo()
{
    if (availableAIInfo.empty())
        return GenerateAiInfo();
    std::shared_ptr<PlayerBasicInfo> profile = std::move(availableAIInfo.front());
    availableAIInfo.pop_front();
    return profile;
}

void AIProvider::SetAIInfoQueue(std::deque<std::shared_ptr<PlayerBasicInfo>> queue)
{
    availableAIInfo = std::move(queue);
}

void AIProvider::GenAiPeriod(int32_t num, float interval)
{
    StartRoutine(GenAiPeriodRoutine(num, interval));
}

Engine::Routine AIProvider::GenAiPeriodRoutine(int32_t num, float interval)
{
    while (num > 0)
    {
        if (SpawnAI())
            --num;
        co_await Engine::WaitForSeconds(interval);
    }
}

void AIProvider::SetNpcState(PlayerBase& character, NpcState state, bool bulbFlow)
{
    auto* input = character.GetComponent<NpcCharacterInput>();
    if (input == nullptr)
        return;
    input->SetNpcState(state);
    if (auto* hunt = dynamic_cast<NpcCharacterInputHunt*>(input))
        hunt->isHuntStart = true;
    if (bulbFlow && state == NpcState::FindPath)
    {
        input->stop = false;
        // Territory bots ask the grid for a new loop, without attacking.
        if (auto* territory = dynamic_cast<ITerritoryBotInput*>(input))
        {
            territory->SetIdle();
            if (AdvancedWalkerController* walker = input->Walker())
                walker->BlockAttack(true);
        }
    }
}

void AIProvider::Accelerate(PlayerBase& character)
{
    if (auto* input = character.GetComponent<NpcCharacterInput>())
    {
        input->SetAILevel(AILevel::Strong);
        input->fishing = false;
    }
}

void AIProvider::SetAttackBehaviourEnabled(PlayerBase& character, bool enable)
{
    if (auto* attack = character.GetSceneObject()->GetComponent<AiAttackBehaviour>())
        attack->SetEnabled(enable);
}

void AIProvider::SetNpcTag(PlayerBase& character, const std::string& tag)
{
    if (auto* input = character.GetComponent<NpcCharacterInput>())
        input->tag = tag;
}

} // namespace Wobbly
