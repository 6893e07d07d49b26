/*
 * Gives a bot its input on the server and takes it away again when the bot is hidden. A show picks
 * the input from the level's mode type or, failing that, from the scene id, assigns the next
 * strength and hands the input to the walker. Scenes without a registered input get the generic
 * one plus a behaviour tree, which a routine adds two frames later. Factories have to be in the
 * two static tables before a bot is shown, and the strength counter is shared by all bots.
 */
#include "bots/NpcBehaviour.h"

#include "bots/BotServices.h"
#include "bots/inputs/LevelInputs.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/inputs/NpcCompanions.h"
#include "bots/navigation/BotSchedule.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"

#include <limits>

namespace Wobbly
{

int32_t NpcBehaviour::_npcLevelIndex = 0;

std::map<uint16_t, NpcBehaviour::InputFactory>& NpcBehaviour::AIConfig()
{
    // Built on the first call, so factories can be registered during static start-up in whatever
    // order the files are initialised.
    static std::map<uint16_t, InputFactory> inputs;
    return inputs;
}

std::map<NPCType, NpcBehaviour::InputFactory>& NpcBehaviour::ModeInputs()
{
    static std::map<NPCType, InputFactory> inputs;
    return inputs;
}

void NpcBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("AiAttackBehaviour", AiAttackBehaviour);
}

void NpcBehaviour::OnStartServer()
{
    DoReset(true);
}

// Deals strengths in turn by the counter's remainder: 0 gives Strong, 1 Medium, 2 Weak, 3 Strong
// again.
AILevel NpcBehaviour::NextAILevel()
{
    const int32_t i = _npcLevelIndex;
    // Goes back to 0 one short of the largest value, so the addition cannot overflow and the
    // remainder stays non-negative.
    _npcLevelIndex = _npcLevelIndex == std::numeric_limits<int32_t>::max() - 1 ? 0 : _npcLevelIndex + 1;
    switch (i % 3)
    {
    case 2:
        return AILevel::Weak;
    case 1:
        return AILevel::Medium;
    default:
        return AILevel::Strong;
    }
}

// Scene id 12 gives "Level_12", which the resource loader then resolves to a path.
std::string NpcBehaviour::TreeAddress(uint16_t level)
{
    return "Level_" + std::to_string(level);
}

// The mode type is asked first, the scene id second. withTree comes back true only for the generic
// input of a scene that has no factory; a mode whose factory is missing also takes the generic
// input, but without a tree.
NpcCharacterInput* NpcBehaviour::ChooseInput(Engine::SceneObject& object, bool& withTree)
{
    const IBotLevel* level = IBotLevel::Current();
    const NPCType type = level != nullptr ? level->NpcInputType() : NPCType::Normal;
    // Null both when no attack behaviour is assigned and when the assigned component does not
    // implement the interface, hence the checks below.
    auto* attack = dynamic_cast<IAiAttackBehaviour*>(AiAttackBehaviour.Get());
    withTree = false;
    if (type == NPCType::Occupy || type == NPCType::Bumpper || type == NPCType::Hunt ||
        type == NPCType::Level25)
    {
        NpcCharacterInput* input = nullptr;
        const auto factory = ModeInputs().find(type);
        if (factory != ModeInputs().end())
        {
            input = factory->second(object);
        }
        else
        {
            Engine::Log::Warning("No bot input is registered for npcInputType " +
                                 std::to_string(static_cast<int32_t>(type)) +
                                 "; the bot takes the generic input");
            input = AddInput<NpcCharacterInput>(object);
        }
        if (attack != nullptr)
        {
            switch (type)
            {
            case NPCType::Occupy:
                attack->SetAiGroupType(AiGroupType::DiffGroup);
                attack->SetEnable(true);
                attack->SetAttackInterval(0.5f);
                break;
            case NPCType::Bumpper:
                attack->SetEnable(true);
                attack->SetAiGroupType(AiGroupType::All);
                attack->SetAttackInterval(0.5f);
                attack->SetProbability(0.5f);
                break;
            // Hunt and Level25 end up here: their bots have the common attack switched off.
            default:
                attack->SetEnable(false);
                break;
            }
        }
        return input;
    }
    const IBotMatch* match = IBotMatch::Current();
    const uint16_t sceneId = match != nullptr ? match->SceneId() : 0;
    NpcCharacterInput* input = nullptr;
    // The pass-point level's bots attack anyone near them now and then.
    if (sceneId == LevelInputScenes::kPassPoints && attack != nullptr)
    {
        attack->SetEnable(true);
        attack->SetAiGroupType(AiGroupType::All);
        attack->SetProbability(0.2f);
    }
    const auto factory = AIConfig().find(sceneId);
    if (factory != AIConfig().end())
    {
        input = factory->second(object);
    }
    else
    {
        input = AddInput<NpcCharacterInput>(object);
        withTree = true;
    }
    if (attack != nullptr)
    {
        attack->SetEnable(true);
        attack->SetAiGroupType(AiGroupType::All);
    }
    return input;
}

// Server only. Hiding destroys the input, and showing builds a new one and moves the strength
// counter on, so a bot may come back with another strength. A character with its own input keeps
// that component both ways and merely gets a new strength and is connected to the walker again.
void NpcBehaviour::DoReset(bool visible)
{
    if (!isServer())
        return;
    Engine::SceneObject* object = GetSceneObject();
    Player_AI* bot = object->GetComponent<Player_AI>();
    if (bot == nullptr)
        return;
    AdvancedWalkerController* walker =
        bot->controller != nullptr ? bot->controller : object->GetComponent<AdvancedWalkerController>();
    const bool ownInput = object->GetComponent<IOwnInputCharacter>() != nullptr;
    NpcCharacterInput* input = object->GetComponent<NpcCharacterInput>();
    Corvid::Network::CorvidNetworkView* view = object->GetComponent<Corvid::Network::CorvidNetworkView>();

    if (!ownInput && input != nullptr && !visible)
    {
        // At once, so that a show in the same frame builds a new input; the walker forgets it first.
        if (walker != nullptr && walker->GetCharacterInput() == input)
            walker->SetInput(nullptr);
        Engine::Object::DestroyImmediate(input);
        input = nullptr;
        if (view != nullptr)
            view->shouldRefreshRpcComponentCache = true;
    }
    if (!visible)
        return;

    if (!ownInput)
    {
        // A tree from an earlier show is removed before the new input is chosen, since the new
        // choice may come without one.
        if (auto* tree = object->GetComponent<Engine::BehaviourTree>())
        {
            tree->SetEnabled(false);
            Engine::Object::DestroyImmediate(tree);
        }
        bool withTree = false;
        input = ChooseInput(*object, withTree);
        if (input != nullptr)
            input->SetEnabled(true);
        if (withTree)
        {
            // The scene id is read now and passed by value, so the routine loads the tree for the
            // scene in which the bot was shown. Without a match it is 0.
            const IBotMatch* match = IBotMatch::Current();
            StartRoutine(AddTree(match != nullptr ? match->SceneId() : 0));
        }
    }
    // Reached with null when a character that brings its own input has none on the object, or when
    // a factory returned none. No strength is used up then.
    if (input == nullptr)
        return;
    input->SetAILevel(NextAILevel());
    if (walker != nullptr)
    {
        walker->SetInput(input);
        walker->setToAI(true);
    }
    // The object's inputs may have changed, so the view is told to refresh the components it keeps
    // for RPCs.
    if (view != nullptr)
        view->shouldRefreshRpcComponentCache = true;
}

Engine::Routine NpcBehaviour::AddTree(uint16_t level)
{
    // The new input finishes its own start in between.
    co_await Engine::WaitForEndOfFrame{};
    co_await Engine::WaitForEndOfFrame{};
    const std::string address = TreeAddress(level);
    Engine::AssetStore& store = FrameWork::ResourceLoader::Store();
    const std::string path = FrameWork::ResourceLoader::Resolve(address);
    std::shared_ptr<const Engine::BehaviourTreeAsset> asset;
    if (store.Exists(path))
        asset = Engine::BehaviourTreeAsset::Load(store, path);
    // Covers a missing file as well as one that fails to load. The bot then keeps its generic
    // input and runs without a tree.
    if (!asset)
    {
        Engine::Log::Warning("BehaviorTree loaded failed: path = " + address +
                             ",Please checking Resources folder");
        co_return;
    }
    Engine::BehaviourTree* tree = GetSceneObject()->GetOrAddComponent<Engine::BehaviourTree>();
    // Kept disabled while it is being set up. Because startWhenEnabled is set, the enable at the
    // end is what starts it, by then with its asset, interval and phase in place.
    tree->SetEnabled(false);
    tree->SetExternalBehaviour(asset);
    tree->startWhenEnabled = true;
    tree->restartWhenComplete = true;
    // Bot trees share the frames: every second frame, alternate bots on alternate frames.
    tree->tickInterval = BotSchedule::kTreeTickInterval;
    tree->tickPhase = BotSchedule::TreePhase(BotSchedule::BotNumberOf(*this));
    tree->SetEnabled(true);
}

} // namespace Wobbly
