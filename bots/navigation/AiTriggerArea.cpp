/*
 * Lists the characters whose colliders have entered the sensor and answers group questions from
 * that list. The enter and exit callbacks pass colliders through the same filter, and OnFrame
 * removes characters that vanish without an exit. Players compares the list with the owner's group
 * at the moment of asking and collects its answer in one reused buffer.
 */
#include "bots/navigation/AiTriggerArea.h"

#include "bots/navigation/ServerOnlyVolume.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "player/character/PlayerBase.h"

namespace Wobbly
{

const std::vector<PlayerBase*> AiTriggerArea::_emptyList;

void AiTriggerArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("selfPlayer", selfPlayer);
}

void AiTriggerArea::OnCreated()
{
    _players.reserve(16);
    _answer.reserve(16);
    SwitchOffOnPureClient(*this);
}

// Without an owner the object must carry the "Player" tag; with one, having a PlayerBase is
// enough. Null means the collider is not counted.
PlayerBase* AiTriggerArea::Counted(Engine::Collider& other) const
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (!selfPlayer && !object->CompareTag("Player"))
        return nullptr;
    // The sensor rides its own kinematic body, so its own bot's capsule touches it too; the owner is
    // never among the characters near it.
    PlayerBase* player = object->GetComponent<PlayerBase>();
    return player != selfPlayer.Get() ? player : nullptr;
}

void AiTriggerArea::OnTriggerEnter(Engine::Collider& other)
{
    if (PlayerBase* player = Counted(other))
    {
        _players.emplace_back(player);
        return;
    }
    // Its own bot's capsule never leaves the sensor: the pair is left out of the physics from now
    // on instead of being tested every step for nothing.
    if (selfPlayer && other.GetSceneObject() == selfPlayer->GetSceneObject())
    {
        if (Engine::Collider* own = GetComponent<Engine::Collider>())
            Engine::Physics::IgnoreCollision(*own, other, true);
    }
}

void AiTriggerArea::OnTriggerExit(Engine::Collider& other)
{
    PlayerBase* player = Counted(other);
    if (player == nullptr)
        return;
    // Only the first match goes, so a character that entered twice stays listed until its second
    // exit.
    for (size_t i = 0; i < _players.size(); ++i)
    {
        if (_players[i].Get() == player)
        {
            _players.erase(_players.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void AiTriggerArea::OnFrame()
{
    // After an erase the next entry moves into place i, so the index advances only when an entry
    // is kept.
    for (size_t i = 0; i < _players.size();)
    {
        const PlayerBase* player = _players[i].Get();
        if (player == nullptr || !player->GetSceneObject()->ActiveInHierarchy())
            _players.erase(_players.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

bool AiTriggerArea::HasAnyPlayer() const
{
    for (const Engine::Ref<PlayerBase>& player : _players)
    {
        if (player)
            return true;
    }
    return false;
}

const std::vector<PlayerBase*>& AiTriggerArea::Players(AiGroupType group)
{
    const PlayerBase* owner = selfPlayer.Get();
    if (owner == nullptr)
        return _emptyList;
    const int32_t own = owner->groupId;
    if (group == AiGroupType::SameGroup && own == -1)
        return _emptyList;
    _answer.clear();
    for (const Engine::Ref<PlayerBase>& entry : _players)
    {
        PlayerBase* player = entry.Get();
        // A character can be destroyed after the last OnFrame pass, so the list may still hold
        // empty references here.
        if (player == nullptr)
            continue;
        // For an owner of group 2, DiffGroup takes groups 3 and -1. For an owner of -1 it takes
        // everybody, other characters of -1 included.
        const bool take = group == AiGroupType::SameGroup   ? player->groupId == own
                          : group == AiGroupType::DiffGroup ? own == -1 || player->groupId != own
                                                            : true;
        if (take)
            _answer.push_back(player);
    }
    return _answer;
}

} // namespace Wobbly
