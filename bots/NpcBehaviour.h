#pragma once
// The bot set-up on the root of the bot templates. When the bot starts on the battle server, and again
// whenever its character is shown or hidden for a level, it chooses how the bot is steered: the input
// of the level's bot mode, the input of the level's scene, or the generic input driven by the level's
// behaviour tree; it tunes the bot's automatic attack habit, hands the input to the walker and gives
// the bot a strength. Strengths rotate Strong, Medium, Weak over every set-up of the process.
//
// Server only; on clients it does nothing.
#include "bots/BotEnums.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "match/common/MatchEnums.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <map>
#include <string>

namespace Engine
{
class FieldVisitor;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class NpcCharacterInput;

// Marks a character that brings its own bot input (the duck): the set-up keeps that input through hide
// and show and only gives it a strength.
class IOwnInputCharacter
{
public:
    virtual ~IOwnInputCharacter() = default;
};

class NpcBehaviour : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    // Adds (or takes) an input of one exact type on the object and returns it.
    using InputFactory = NpcCharacterInput* (*)(Engine::SceneObject& object);

    static constexpr const char* kTreeAddressFormat = "Level_{0}";

    // The bot's automatic attack habit (an IAiAttackBehaviour), may be empty.
    Engine::Ref<Engine::Component> AiAttackBehaviour;

    // Level inputs by scene id, and the inputs of the bot modes other than Normal. The inputs register
    // themselves with the bots' component registration; a level or mode without an entry takes the
    // generic input.
    static std::map<uint16_t, InputFactory>& AIConfig();
    static std::map<NPCType, InputFactory>& ModeInputs();
    // Set-ups so far, for the strength rotation.
    static int32_t _npcLevelIndex;

    void OnStartServer() override;
    void Fields(Engine::FieldVisitor& f);

    // Builds (visible) or removes (hidden) the bot's input.
    void DoReset(bool visible);
    // Loads the level's behaviour tree "Level_{scene id}" and starts it on the bot, two frame ends later.
    Engine::Routine AddTree(uint16_t level);

    // The next strength of the rotation: Strong, Medium, Weak, Strong, ...
    static AILevel NextAILevel();
    // The object's input of exactly type T, added when it has none.
    template <class T> static NpcCharacterInput* AddInput(Engine::SceneObject& object);
    static std::string TreeAddress(uint16_t level);

private:
    NpcCharacterInput* ChooseInput(Engine::SceneObject& object, bool& withTree);
};

} // namespace Wobbly

#include "engine/scene/SceneObject.h"

#include <typeinfo>

namespace Wobbly
{

template <class T> NpcCharacterInput* NpcBehaviour::AddInput(Engine::SceneObject& object)
{
    for (T* input : object.GetComponents<T>())
    {
        if (typeid(*input) == typeid(T))
            return input;
    }
    return object.AddComponent<T>();
}

} // namespace Wobbly
