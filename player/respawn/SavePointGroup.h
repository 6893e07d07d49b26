#pragma once
// A group of save points along the course: its children are the points, addressed by child index, and
// its trigger volume is what characters cross. The reset behaviours remember the last group a
// character crossed (groups only count in increasing `index`) and bring a fallen character back onto
// a free point of it. On a phone the group's flags go up once when the phone's own character crosses.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Animator;
class Collider;
class FieldVisitor;
} // namespace Engine

namespace Wobbly
{

class SavePoint;

class SavePointGroup : public Engine::Component
{
public:
    // How long a picked point stays reserved (seconds).
    static constexpr float kReservationSeconds = 2.0f;
    // A point is taken while a character is within this sphere swept down from it.
    static constexpr float kFreeRadius = 1.0f;
    static constexpr float kFreeDepth = 5.0f;
    static constexpr int32_t kCharacterLayer = 8;
    static constexpr int32_t kVictoryStageSound = 22;

    ~SavePointGroup() override;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    // The child index of a free point, reserved for two seconds. When the draws run into the stop rule
    // the first draw is returned, free or not, without a reservation. -1 only for a group without
    // children, which cannot hand out a point.
    int32_t GetRandomAvailablePoint();
    // The save point on child `id`; null when there is none.
    SavePoint* GetSavePoint(int32_t id) const;
    // Round robin over the children.
    int32_t GetNextPointId();
    int32_t PointCount() const;
    // Marks the point available again two seconds from now (when it still exists).
    Engine::Routine ResetSavePoint(Engine::Ref<SavePoint> point);

    std::vector<Engine::Ref<Engine::Animator>> flagAnimators;
    bool flagTriggered = false;
    // The group's order along the course.
    int32_t index = 0;
    int32_t currentPointId = -1;

private:
    bool IsFree(int32_t child) const;
};

} // namespace Wobbly
