#pragma once
// The punch manager's view of this process: the networking settings, the facade's room, the game-server
// link's ENet connection, the device's address, the real-time clock, the driver's queue and the
// facade's event send.
#include "net/room/punch/PunchManager.h"

#include <memory>

namespace Corvid::Network
{

struct DispatchQueues;

class CorvidPunchEnvironment final : public IPunchEnvironment
{
public:
    // `queues` may be null (no driver): tasks then run at once.
    explicit CorvidPunchEnvironment(std::shared_ptr<DispatchQueues> queues);
    ~CorvidPunchEnvironment() override;

    bool PunchingEnabled() const override;
    bool InOnlineRoom() const override;
    IPunchConnection* Connection() override;
    std::int32_t LocalInternalPort() const override;
    std::optional<std::string> DefaultIPAddress() override;
    double RealTime() const override;
    void RunOnMainThread(std::function<void()> task) override;
    bool SendPunchingEvent(std::int32_t actorNr, const std::string& content) override;

private:
    class EnetLink;

    std::shared_ptr<DispatchQueues> _queues;
    std::unique_ptr<EnetLink> _link;
};

} // namespace Corvid::Network
