#pragma once

namespace Corvid::Network
{

class CorvidNetworkView;
class Player;

// Marker of the objects a network view calls back; the three interfaces below extend it.
class ICorvidViewCallback
{
public:
    virtual ~ICorvidViewCallback() = default;
};

class IOnCorvidViewPreNetDestroy : public virtual ICorvidViewCallback
{
public:
    // The root view of the object about to be removed.
    virtual void OnPreNetDestroy(CorvidNetworkView* rootView) = 0;
};

class IOnCorvidViewOwnerChange : public virtual ICorvidViewCallback
{
public:
    virtual void OnOwnerChange(Player* newOwner, Player* previousOwner) = 0;
};

class IOnCorvidViewControllerChange : public virtual ICorvidViewCallback
{
public:
    virtual void OnControllerChange(Player* newController, Player* previousController) = 0;
};

} // namespace Corvid::Network
