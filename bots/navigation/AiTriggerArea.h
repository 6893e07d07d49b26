#pragma once
// The trigger sensor around a bot (on a child object of its character, with a kinematic body of its
// own: a trigger shape inside the character's body would change how that body moves): the characters
// near it, in entry order, the bot itself left out, and who of them is of the bot's group, of another
// group or of any. Every frame it drops characters that are gone or switched off. Server only: on a
// pure client it switches its object off.
#include "bots/BotEnums.h"
#include "bots/inputs/NpcCompanions.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

class AiTriggerArea : public Engine::Component, public IAiTriggerSensor
{
public:
    Engine::Ref<PlayerBase> selfPlayer;

    // The characters of that group inside. The answer is valid until the next call on this sensor; the
    // shared empty answer (no owner, or an owner without a group asked for its own group) is read-only.
    const std::vector<PlayerBase*>& Players(AiGroupType group);
    bool HasAnyPlayer() const override;
    static const std::vector<PlayerBase*>& EmptyList() { return _emptyList; }

    void OnCreated() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& f);

private:
    PlayerBase* Counted(Engine::Collider& other) const;

    static const std::vector<PlayerBase*> _emptyList;
    std::vector<Engine::Ref<PlayerBase>> _players;
    std::vector<PlayerBase*> _answer;
};

} // namespace Wobbly
