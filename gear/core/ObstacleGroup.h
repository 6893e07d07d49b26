#pragma once
// A data holder of level objects: the obstacle choices of a spawner, groups of weighted templates whose
// children are the blocks of a group.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Wobbly
{

// One choice: the template address of a group's blocks and its weight.
struct ObstacleGroup2
{
    std::string Go;
    int32_t Probability = 0;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("Go", Go);
        f.Field("Probability", Probability);
    }
};

struct ObstacleGroup1
{
    std::vector<ObstacleGroup2> group;

    void Fields(Engine::FieldVisitor& f) { f.Field("group", group); }
};

class ObstacleGroup : public Engine::Component
{
public:
    void Fields(Engine::FieldVisitor& f) { f.Field("groups", groups); }

    std::vector<ObstacleGroup1> groups;
};

} // namespace Wobbly
