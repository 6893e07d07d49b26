#pragma once
// The tick engine's late handlers: after every other physics-step handler the pre-simulate lists and
// the command scheduler run (the simulation of the step follows); after every other frame and
// late-frame handler the post-frame lists run.
namespace Corvid::Network
{

class NetMaster;

class NetMasterLate
{
public:
    // After every other handler of the step or frame.
    static constexpr int kExecutionOrder = 32500;

    explicit NetMasterLate(NetMaster& master);
    ~NetMasterLate();
    NetMasterLate(const NetMasterLate&) = delete;
    NetMasterLate& operator=(const NetMasterLate&) = delete;

    static NetMasterLate* single;

    void Attach();
    void Detach();

    void OnPhysicsStepLate();
    void OnFrameLate();
    void OnLateFrameLate();

private:
    NetMaster& master;
    int physicsStepCallback = 0;
    int frameCallback = 0;
    int lateFrameCallback = 0;
};

} // namespace Corvid::Network
