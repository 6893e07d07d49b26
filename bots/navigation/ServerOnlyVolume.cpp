/*
 * Switches a volume's object off when a game flow controller exists and the runtime type is
 * client; otherwise leaves it alone and returns false.
 */
#include "bots/navigation/ServerOnlyVolume.h"

#include "engine/scene/SceneObject.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

namespace Wobbly
{

bool SwitchOffOnPureClient(Engine::Component& volume)
{
    if (IGameFlowController::Instance() == nullptr ||
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType != RuntimeType::client)
        return false;
    volume.GetSceneObject()->SetActive(false);
    return true;
}

} // namespace Wobbly
