#pragma once
// Base of every tick-engine component: the link to its networked object and network view, and the
// creation, begin and first-authority hooks that the networked object drives.
#include "engine/scene/Component.h"
#include "net/objects/sync/TickInterfaces.h"

#include <cstdint>

namespace Corvid::Network
{

class ITickView;
class NetObject;

enum class RigidbodyType : int32_t
{
    None = 0,
    RB = 1,
    RB2D = 2,
};

class NetComponent : public Engine::Component,
                     public IOnCreated,
                     public IOnNetBegin,
                     public IOnPostEnable,
                     public IOnPostDisable,
                     public IOnAuthorityChanged,
                     public IOnJoinedRoom,
                     public IOnServerChanged
{
public:
    int32_t templateInstanceId = 0;

    virtual NetObject* NetObj() const { return netObj; }
    virtual int32_t ViewID() const;
    virtual ITickView* CorvidView() const { return view; }
    virtual bool IsMine() const;
    int32_t ControllerActorNr() const;
    RigidbodyType GetRigidbodyType() const { return rigidbodyType; }

    // Engine hooks: without a networked object above, the component initialises itself.
    void OnCreated() override;
    void OnBegin() override;

    // Driven by the networked object.
    void OnNetCreated() override;
    void OnNetBegin() override;
    void OnJoinedRoom() override {}
    void OnPostEnable() override {}
    void OnPostDisable() override;
    void OnAuthorityChanged(bool isMine, bool controllerChanged) override;
    void OnServerChanged(int32_t) override {}

protected:
    virtual void OnCreatedInitialize(bool createdByNetObject) { (void)createdByNetObject; }
    virtual void EnsureComponentsDependenciesExist();
    virtual void OnBeginInitialize(bool begunByNetObject) { (void)begunByNetObject; }
    virtual void OnFirstAuthorityAssign(bool isMine, bool asServer) { (void)isMine, (void)asServer; }

    NetObject* netObj = nullptr;
    RigidbodyType rigidbodyType = RigidbodyType::None;
    ITickView* view = nullptr;
    bool hadFirstAuthorityAssgn = false;
};

} // namespace Corvid::Network
