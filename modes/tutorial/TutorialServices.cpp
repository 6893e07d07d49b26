/*
 * Keeps the replaceable hooks and the current battle screen that the tutorial reaches through
 * static calls. The hooks start out bound to the network facade, and Reset binds them to the same
 * two functions again.
 */
#include "modes/tutorial/TutorialServices.h"

#include "engine/scene/InstanceSlot.h"
#include "engine/scene/SceneObject.h"
#include "net/objects/facade/CorvidNetwork.h"

namespace Wobbly
{
namespace
{
using Corvid::Network::CorvidNetwork;

Engine::SceneObject* NetworkInstantiate(const std::string& templateName, Engine::Vector3 position,
                                        Engine::Quaternion rotation)
{
    return CorvidNetwork::Instantiate(templateName, position, rotation, 0);
}

void NetworkDestroy(Engine::SceneObject* object)
{
    // A null object is skipped here, so callers need not check before destroying.
    if (object != nullptr)
        CorvidNetwork::Destroy(object);
}

Engine::InstanceSlot<INewbiePresentation>& Slot()
{
    // Built on first use, so it is ready even for a call made while other statics are still being
    // initialised.
    static Engine::InstanceSlot<INewbiePresentation> slot;
    return slot;
}
} // namespace

std::function<Engine::SceneObject*(const std::string&, Engine::Vector3, Engine::Quaternion)>
    NewbieNetwork::Instantiate = NetworkInstantiate;
std::function<void(Engine::SceneObject*)> NewbieNetwork::Destroy = NetworkDestroy;

void NewbieNetwork::Reset()
{
    Instantiate = NetworkInstantiate;
    Destroy = NetworkDestroy;
}

INewbiePresentation* INewbiePresentation::Current()
{
    return Slot().Get();
}

void INewbiePresentation::SetCurrent(INewbiePresentation* presentation)
{
    Slot().Set(presentation);
}

} // namespace Wobbly
