/*
 * Takes a duck from creation through its cannon flight to its removal with the level. Creation
 * counts the duck and fixes its score; the server start then dresses it, listens for the level's
 * unload and paints it gold if the score is high enough, telling the clients by RPC. A path run is
 * a routine that places the duck once a frame until the path is nearly done, after which the
 * duck's input moves it. The live count and the template score are static, so all ducks share
 * them, and a score has to be set before the duck it is meant for is created.
 */
#include "bots/Duck_AI.h"

#include "bots/BotCharacter.h"
#include "bots/NPC_AI.h"
#include "bots/inputs/NpcCharacterInputDuck.h"
#include "bots/navigation/WarningArea.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/Cannons.h"
#include "gear/hazards/SpawnLinks.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/PlayerConfigData.h"
#include "player/walker/TurnTowardControllerVelocity.h"

namespace Wobbly
{

using Engine::Quaternion;
using Engine::Vector3;

namespace
{

// Holds no state: it forwards the cannon's calls to Duck_AI's statics or to the duck component it
// is handed.
class DuckBots final : public IDuckBots
{
public:
    int32_t InstanceCount() const override { return Duck_AI::instanceCount; }
    void SetScore(int32_t score) override { Duck_AI::templateScore = score; }
    bool SetPath(Engine::SceneObject& duck, SmoothPath& path) override
    {
        Duck_AI* character = duck.GetComponent<Duck_AI>();
        // An object without a Duck_AI is refused with false and its path is not used, so callers
        // can pass a spawned object unchecked.
        if (character == nullptr)
            return false;
        character->SetPath(&path);
        return true;
    }
};

// Prefers the controller the character was given and searches the object only when there is none.
// The result can still be null, so callers check it.
AdvancedWalkerController* WalkerOf(PlayerBase& character)
{
    return character.controller != nullptr ? character.controller
                                           : character.GetComponent<AdvancedWalkerController>();
}

} // namespace

void RegisterDuckCharacters()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Duck_AI>("Duck_AI");
    ComponentRegistry::Register<NPC_AI>("NPC_AI");
    ComponentRegistry::Register<NpcCharacterInputDuck>("NpcCharacterInputDuck");
    IDuckBots::SetCurrent(&Duck_AI::Bots());
    // The test looks for the duck input interface, not for Duck_AI, so an object counts as a duck
    // as soon as it carries such an input.
    _CorvidGearBase::IsDuckNpc = [](const Engine::SceneObject& object)
    { return object.GetComponent<IDuckCharacterInput>() != nullptr; };
}

IDuckBots& Duck_AI::Bots()
{
    // A function-local static lives until the process ends, so the pointer handed to IDuckBots
    // stays valid.
    static DuckBots bots;
    return bots;
}

void Duck_AI::Fields(Engine::FieldVisitor& f)
{
    PlayerBase::Fields(f);
    f.Field("m_Speed", m_Speed);
    Engine::MaterialField(f, "GoldMaterial", GoldMaterial);
    f.Field("duckScore", duckScore);
    f.Field("LocalPlayerOnly", LocalPlayerOnly);
}

void Duck_AI::OnCreated()
{
    PlayerBase::OnCreated();
    // Read once per duck: after SetScore(4) a new duck is worth 4, while ducks already created
    // keep their score. An unset score leaves duckScore as it was.
    if (templateScore)
        duckScore = *templateScore;
    input = GetComponent<NpcCharacterInputDuck>();
    ++instanceCount;
    // Pairs the increment with one decrement, so a duck whose OnDestroyed runs without OnCreated
    // does not lower the count.
    _counted = true;
}

void Duck_AI::OnDestroyed()
{
    if (_unloadListener != 0)
    {
        Engine::Runtime::Get().Scenes().RemoveListener(_unloadListener);
        _unloadListener = 0;
    }
    if (_counted)
    {
        --instanceCount;
        _counted = false;
    }
    PlayerBase::OnDestroyed();
}

NpcCharacterInputDuck* Duck_AI::Input() const
{
    // Components of a template may come after the character.
    if (!input)
        input = GetComponent<NpcCharacterInputDuck>();
    return input.Get();
}

// ---------------------------------------------------------------------------------------------
// Start-up and look

void Duck_AI::OnStartServer()
{
    Engine::SceneRegistry& scenes = Engine::Runtime::Get().Scenes();
    // The zero check keeps a second server start from adding another listener, whose number would
    // overwrite the first and leave that one registered.
    if (const Engine::Scene* level = scenes.GetActiveScene(); level != nullptr && _unloadListener == 0)
    {
        _levelScene = level->Name();
        // The listener holds a Ref and not the bare pointer, so it finds null if the duck is
        // already gone. Levels are compared by name because the duck itself does not live in the
        // level scene.
        const Engine::Ref<Duck_AI> self(this);
        _unloadListener = scenes.AddUnloadedListener(
            [self](Engine::Scene& gone)
            {
                if (Duck_AI* duck = self.Get(); duck != nullptr && gone.Name() == duck->_levelScene)
                    duck->LeaveWithLevel();
            });
    }
    // The look comes before the gold: it fills the walker's mesh list, which PaintGold then walks.
    SmallDuckLook();
    if (NpcCharacterInputDuck* own = Input())
        own->SetEnabled(true);
    // Strictly above the limit: a score of 3 keeps the normal look, 4 turns gold.
    if (duckScore > kGoldAbove)
        TurnGold();
}

void Duck_AI::OnStartClient()
{
    // A peer that is also the server gets its look and gold from OnStartServer, so it stops here.
    if (isServer())
        return;
    SmallDuckLook();
    RemoveRagdoll();
    BotCharacter::StartClient(*this, LocalPlayerOnly);
    // Compares this peer's own duckScore, which the server's SetScore does not reach. A duck whose
    // score was raised there turns gold here through TurnGold4Client.
    if (duckScore > kGoldAbove)
        TurnGold();
}

void Duck_AI::LeaveWithLevel()
{
    Engine::SceneObject* object = GetSceneObject();
    if (object->IsDestroyRequested())
        return;
    // Inside a room the removal goes through the network layer; without one a plain local destroy
    // is enough.
    if (Corvid::Network::CorvidNetwork::CurrentRoom() != nullptr)
        Corvid::Network::CorvidNetwork::Destroy(object);
    else
        Engine::Object::Destroy(object);
}

void Duck_AI::SmallDuckLook()
{
    AdvancedWalkerController* walker = WalkerOf(*this);
    if (walker == nullptr)
        return;
    // A duck builds no avatar: the walker learns the template's own meshes.
    if (walker->skinnedMeshList().empty())
    {
        std::vector<Engine::Ref<Engine::Component>> meshes;
        for (Engine::SkinnedMeshRenderer* mesh : GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
            meshes.emplace_back(mesh);
        walker->SetSkinnedMeshRendererList(std::move(meshes));
    }
    // Without the asset the template's look stays.
    if (std::shared_ptr<const PlayerConfigData> config = PlayerConfigData::Load(kLookAddress))
        walker->SetupPlayerConfigData(std::move(config));
    const int32_t layer = Engine::PhysicsLayers::NameToLayer("Default");
    for (const Engine::Ref<Engine::Component>& mesh : walker->skinnedMeshList())
    {
        // The layer lookup gives a negative number for an unknown name, and layer 0 then stands
        // in. Meshes destroyed since the list was made are skipped.
        if (Engine::Component* renderer = mesh.Get())
            renderer->GetSceneObject()->SetLayer(layer < 0 ? 0 : layer);
    }
}

void Duck_AI::RemoveRagdoll()
{
    AdvancedWalkerController* walker = WalkerOf(*this);
    Engine::RagdollMaster* master = walker != nullptr ? walker->GetRagdollMaster() : nullptr;
    if (master == nullptr)
        return;
    // The kit's own object goes; a kit on the duck's root goes alone.
    if (master->GetSceneObject() == GetSceneObject())
        Engine::Object::Destroy(master);
    else
        Engine::Object::Destroy(master->GetSceneObject());
}

void Duck_AI::SetRagdollMaster()
{
    RemoveRagdoll();
}

void Duck_AI::CreateAvatarOnServer()
{
    SmallDuckLook();
    RemoveRagdoll();
    BotCharacter::StartClient(*this, LocalPlayerOnly);
    if (auto* turn = GetComponentInChildren<TurnTowardControllerVelocity>(true))
        turn->SetEnabled(true);
}

void Duck_AI::PaintGold()
{
    // Set before the checks, so IsGold tells that the duck was turned gold even when it has no
    // walker or material to paint with.
    _gold = true;
    AdvancedWalkerController* walker = WalkerOf(*this);
    if (walker == nullptr || !GoldMaterial)
        return;
    if (walker->skinnedMeshList().empty())
        SmallDuckLook();
    for (const Engine::Ref<Engine::Component>& mesh : walker->skinnedMeshList())
    {
        if (auto* renderer = dynamic_cast<Engine::Renderer*>(mesh.Get()))
            renderer->SetSharedMaterial(GoldMaterial);
    }
}

void Duck_AI::TurnGold()
{
    PaintGold();
    // Clients land in TurnGold4Client, which paints and sends nothing on, so the call does not go
    // round.
    if (isServer())
        ClientRpc("TurnGold4Client");
}

void Duck_AI::TurnGold4Client()
{
    PaintGold();
}

// ---------------------------------------------------------------------------------------------
// Hits

void Duck_AI::BeCommonAttacked(PlayerBase& attacker, AdvancedWalkerController& attackerWalker)
{
    (void)attacker;
    (void)attackerWalker;
    // Asks the input for a jump, which the walker picks up as a key press. The base handler is not
    // called, so no knock-down follows.
    if (NpcCharacterInputDuck* own = Input())
        own->startJump();
}

void Duck_AI::BeJumpAttacked(PlayerBase& attacker, Vector3 knockBack)
{
    (void)attacker;
    (void)knockBack;
}

// Resolves each entry and drops players that are gone. The list is empty when the duck has no
// input or no warning volume, and its raw pointers do not keep the players alive.
std::vector<PlayerBase*> Duck_AI::WarningAreaPlayers() const
{
    std::vector<PlayerBase*> players;
    const NpcCharacterInputDuck* own = Input();
    const WarningArea* warning = own != nullptr ? own->Warning() : nullptr;
    if (warning == nullptr)
        return players;
    for (const WarningArea::Entry& entry : warning->Players())
    {
        if (PlayerBase* player = entry.player.Get())
            players.push_back(player);
    }
    return players;
}

// ---------------------------------------------------------------------------------------------
// The cannon's path

void Duck_AI::SetPath(SmoothPath* path)
{
    m_Path = path;
    m_Position = 0.0f;
    // The former run is stopped before a new one starts, otherwise two routines would advance the
    // same position each frame. With a null path the duck simply stays where it is.
    if (pathRoutine)
        StopRoutine(pathRoutine);
    pathRoutine = Engine::RoutineHandle();
    if (path != nullptr)
        pathRoutine = StartRoutine(PathRun());
}

bool Duck_AI::StepPath(float deltaTime)
{
    SmoothPath* path = m_Path.Get();
    Engine::Transform* transform = GetTransform();
    Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>();
    // Checked before moving, so the frame that passes the end still places the duck and the next
    // one finishes. With steps of 0.01, a duck at 0.985 is moved to 0.995, and the following call
    // returns false. A path destroyed during the run ends it the same way.
    if (path == nullptr || m_Position >= kPathEnd)
    {
        // The input takes over, facing the world's default way.
        if (body != nullptr)
            body->SetRotation(Quaternion::Identity());
        transform->SetRotation(Quaternion::Identity());
        return false;
    }
    // The position is a fraction of the whole path, so m_Speed counts paths per second whatever
    // their length: at speed 2 the run takes about 0.99 / 2 = 0.495 seconds.
    m_Position = SmoothPath::StandardizeUnit(m_Position + m_Speed * deltaTime);
    const Vector3 position = path->EvaluatePosition(m_Position);
    const Quaternion rotation = path->EvaluateOrientation(m_Position);
    if (body != nullptr)
    {
        // Speed gathered from physics since the last frame is cleared, or it would carry the duck
        // off the path between placements. Body and transform then get the same pose.
        body->SetVelocity(Vector3::Zero());
        body->SetPosition(position);
        body->SetRotation(rotation);
    }
    transform->SetPositionAndRotation(position, rotation);
    return true;
}

Engine::Routine Duck_AI::PathRun()
{
    while (true)
    {
        // Waiting first means SetPath itself does not move the duck; its first placement comes at
        // the end of a frame.
        co_await Engine::WaitForEndOfFrame{};
        if (!StepPath(Engine::Time::DeltaTime()))
            co_return;
    }
}

} // namespace Wobbly
