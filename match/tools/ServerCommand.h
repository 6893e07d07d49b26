#pragma once
// Keyboard commands of a dedicated server or a host, for developers testing a battle: while the battle
// waits for players, Z adds a bot and C removes one; while the current level plays (Gaming), V and B
// held move the object named "Goal" one unit backward and forward (world axes) every frame, and N cuts
// the level's play time by 20 seconds. The debug manager adds it on servers and hosts. Main thread only.
#include "engine/scene/Component.h"

#include <cstdint>

namespace Wobbly
{

class ServerCommand : public Engine::Component
{
public:
    static constexpr const char* kGoalName = "Goal";
    static constexpr int32_t kCutSeconds = 20;

    void OnFrame() override;
};

} // namespace Wobbly
