#include "net/objects/sync/NetMasterLate.h"

#include "engine/loop/Runtime.h"
#include "net/objects/sync/NetMaster.h"

namespace Corvid::Network
{

NetMasterLate* NetMasterLate::single = nullptr;

NetMasterLate::NetMasterLate(NetMaster& master) : master(master)
{
    single = this;
}

NetMasterLate::~NetMasterLate()
{
    Detach();
    if (single == this)
        single = nullptr;
}

void NetMasterLate::Attach()
{
    if (!master.Settings().enableTickEngine || physicsStepCallback != 0)
        return;
    Engine::Runtime& runtime = Engine::Runtime::Get();
    physicsStepCallback = runtime.AddPhysicsStepCallback(kExecutionOrder, [this] { OnPhysicsStepLate(); });
    frameCallback = runtime.AddFrameCallback(kExecutionOrder, [this] { OnFrameLate(); });
    lateFrameCallback = runtime.AddLateFrameCallback(kExecutionOrder, [this] { OnLateFrameLate(); });
}

void NetMasterLate::Detach()
{
    if (physicsStepCallback == 0)
        return;
    Engine::Runtime& runtime = Engine::Runtime::Get();
    runtime.RemoveCallback(physicsStepCallback);
    runtime.RemoveCallback(frameCallback);
    runtime.RemoveCallback(lateFrameCallback);
    physicsStepCallback = frameCallback = lateFrameCallback = 0;
}

void NetMasterLate::OnPhysicsStepLate()
{
    if (!master.Active())
        return;
    master.Callbacks().OnPreSimulateCallbacks(master.CurrentFrameId(), master.CurrentSubFrameId());
    if (ICommandScheduler* scheduler = master.CommandScheduler())
        scheduler->OnPreSimulate(master.CurrentFrameId(), master.CurrentSubFrameId());
}

void NetMasterLate::OnFrameLate()
{
    if (master.Active())
        master.Callbacks().OnPostFrameCallbacks();
}

void NetMasterLate::OnLateFrameLate()
{
    if (master.Active())
        master.Callbacks().OnPostLateFrameCallbacks();
}

} // namespace Corvid::Network
