#pragma once

#include <string>

namespace Corvid::Network
{

// The engine's active scene as level synchronisation sees it.
class SceneManagerHelper
{
public:
    // Empty without an active scene.
    static std::string ActiveSceneName();
    // Scenes loaded from files carry no build number: -1 for them and without an active scene.
    static int ActiveSceneBuildIndex();
};

} // namespace Corvid::Network
