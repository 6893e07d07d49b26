#pragma once
// What a bot character (`Player_AI`) does differently from a human's: its start-up on the battle server
// (a profile, the avatar, the clients told, the roster) and on clients (the template's local-only parts
// removed), its ragdoll set-up, how it takes hits, and how its own attacks hit others.
//
// The component sits on the root of the bot templates beside `Player_AI` and runs the two start-ups.
// The other rules are static functions on the character: they use only the character, its walker and
// the character's services, and `Player_AI`'s overrides call them through `Rules()` (`SetRagdollMaster`,
// `CreateAvatarOnServer`, `BeCommonAttacked`, `BeJumpAttacked`, `OnAttackPlayer`).
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Object;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class IBotCharacterRules;
class PlayerBase;
struct PlayerBasicInfo;
class Player_AI;

class BotCharacter : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    // The role of the bot characters the tutorial level makes.
    static constexpr uint32_t kTutorialRole = 10;
    // Scene objects and components of the template that only a locally controlled character needs.
    std::vector<Engine::Ref<Engine::Object>> LocalPlayerOnly;

    void OnStartServer() override;
    void OnStartClient() override;
    void Fields(Engine::FieldVisitor& f);

    // The bot character on this object, or null.
    Player_AI* Character() const;

    // ---------------- the rules, on the character ----------------
    // The bot's start on the server: it takes the next backend profile (with the backend) or a generated
    // one, and is removed at once when its uid is already in the roster or the battle no longer waits;
    // else a dedicated server builds its avatar, the clients get the profile and the roster registers it.
    static void StartServer(Player_AI& bot);
    // On a process that is not the server: the local-only parts go, last to first (objects and rigid
    // bodies destroyed, other components switched off).
    static void StartClient(Player_AI& bot, const std::vector<Engine::Ref<Engine::Object>>& localPlayerOnly);
    static void CreateAvatarOnServer(Player_AI& bot);
    // The server relays the ragdoll's balance events to the clients; a client's copy never drives its
    // ragdoll. Skinned meshes go to the team layer; then the base set-up.
    static void SetRagdollMaster(Player_AI& bot);
    // A hit of a common attack: ignored while out of control or invincible; else the hit event, then a
    // knock-down along the attacker's forward with the bot's own push power.
    static void BeCommonAttacked(Player_AI& bot, PlayerBase& attacker,
                                 AdvancedWalkerController& attackerWalker);
    static void BeJumpAttacked(Player_AI& bot, PlayerBase& attacker, Engine::Vector3 push);
    // An attack trigger volume of the bot touched an object (null for none).
    static void OnAttackPlayer(Player_AI& bot, Engine::SceneObject* detected);
    // Spawns the walker's attack effect at each position of a hitter set ({"bhsList": [...]}).
    static void BumpedIntoPlayer(Player_AI& bot, const std::string& hitterSetJson);

    // The rules above as the character's overrides reach them; the bots' registration installs them.
    static IBotCharacterRules& Rules();

private:
    // The ids of the balance relays, so that a second set-up replaces them.
    int loseBalanceListener = 0;
    int regainBalanceListener = 0;
};

} // namespace Wobbly
