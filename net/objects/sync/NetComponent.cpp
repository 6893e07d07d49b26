#include "net/objects/sync/NetComponent.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "net/objects/sync/NetObject.h"

namespace Corvid::Network
{

int32_t NetComponent::ViewID() const
{
    return view != nullptr ? view->ViewID() : 0;
}

bool NetComponent::IsMine() const
{
    return view != nullptr && view->IsMine();
}

int32_t NetComponent::ControllerActorNr() const
{
    return view != nullptr ? view->ControllerActorNr() : -1;
}

void NetComponent::OnCreated()
{
    if (GetComponentInParent<NetObject>(true) == nullptr)
        OnCreatedInitialize(false);
}

void NetComponent::OnBegin()
{
    if (netObj == nullptr)
        OnBeginInitialize(false);
}

void NetComponent::OnNetCreated()
{
    netObj = GetComponentInParent<NetObject>(true);
    EnsureComponentsDependenciesExist();
    OnCreatedInitialize(true);
}

void NetComponent::EnsureComponentsDependenciesExist()
{
    if (netObj == nullptr)
        netObj = GetComponentInParent<NetObject>(true);
    if (netObj == nullptr)
    {
        Engine::SceneObject* root = GetSceneObject();
        while (root != nullptr && root->GetTransform()->GetParent() != nullptr)
            root = root->GetTransform()->GetParent()->GetSceneObject();
        Engine::Log::Error("NetComponent derived class cannot find a NetObject on '" +
                           (root != nullptr ? root->GetName() : GetName()) + "'.");
        return;
    }
    view = netObj->View();
    // Rigid bodies are not tracked by this layer yet.
    rigidbodyType = RigidbodyType::None;
}

void NetComponent::OnNetBegin()
{
    OnBeginInitialize(true);
}

void NetComponent::OnPostDisable()
{
    hadFirstAuthorityAssgn = false;
}

void NetComponent::OnAuthorityChanged(bool isMine, bool controllerChanged)
{
    if (controllerChanged && !hadFirstAuthorityAssgn)
    {
        OnFirstAuthorityAssign(isMine, true);
        hadFirstAuthorityAssgn = true;
    }
}

} // namespace Corvid::Network
