#pragma once
// Start points: marker objects of a level scene. `StartPointRegister` makes its marker known to the
// network manager, which hands start positions to the characters; the marker's object also carries a
// save point, which the respawn code takes as a character's save point (only when the character has
// none yet, or always when `isReplacable` is set). The two subclasses also keep per-process lists of
// their markers, so that flows can place players by team group (`StartPointRegister_Pearl`) or by hunt
// side (`StartPointRegister_team`). Not networked: every peer builds the same lists from the same
// scene. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "player/respawn/RespawnServices.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class StartPointRegister : public Engine::Component, public IStartPointRegister
{
public:
    // Registers the marker with the network manager (when there is one).
    void OnCreated() override;
    void OnDestroyed() override;

    bool IsReplacable() const override { return isReplacable; }

    void Fields(Engine::FieldVisitor& f);

    bool isReplacable = false;
};

// Markers by team group 0 to 3. The lists empty as soon as any marker of the class goes; the hand-out
// positions stay, so a later level's rotation goes on from them (modulo its own counts).
class StartPointRegister_Pearl : public StartPointRegister
{
public:
    static constexpr int32_t kGroupCount = 4;

    void OnCreated() override;
    void OnDestroyed() override;

    // The next marker of the group, round robin in registration order from the first; null for a group
    // outside 0 to 3 or without markers (the group's position is then left alone).
    static Engine::Transform* GetPoint(int32_t groupIndex);
    // The group's markers in registration order.
    static const std::vector<Engine::Ref<StartPointRegister_Pearl>>& Group(int32_t groupIndex);
    // Forgets the lists and the positions (a fresh process).
    static void ResetForProcess();

    void Fields(Engine::FieldVisitor& f);

    int32_t groupIndex = 0;

private:
    static std::array<std::vector<Engine::Ref<StartPointRegister_Pearl>>, kGroupCount> groupLists;
    static std::array<int32_t, kGroupCount> groupIndices;
};

// The two sides of the hunt levels.
enum class HuntTeam : int32_t
{
    human = 0,
    ghost = 1,
};

// Markers by hunt side. Every marker's creation restarts both rotations.
class StartPointRegister_team : public StartPointRegister
{
public:
    void OnCreated() override;
    void OnDestroyed() override;

    // The next marker of the side, round robin from the first; null for an empty list or another value.
    static Engine::Transform* GetPoint(HuntTeam team);
    static void ResetForProcess();

    void Fields(Engine::FieldVisitor& f);

    HuntTeam team = HuntTeam::human;

private:
    static std::vector<Engine::Ref<StartPointRegister_team>> humanList;
    static std::vector<Engine::Ref<StartPointRegister_team>> ghostList;
    static int32_t humanIndex;
    static int32_t ghostIndex;
};

} // namespace Wobbly
