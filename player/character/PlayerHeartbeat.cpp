// Player: the diagnostic heartbeat between the phones.
#include "player/character/Player.h"

#include "engine/time/Time.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "player/character/CharacterArgs.h"
#include "player/character/CharacterServices.h"

#include <chrono>
#include <ctime>

namespace Wobbly
{

// ---------------------------------------------------------------------------------------------
// Diagnostic heartbeat

std::string Player::HeartbeatText(int32_t frame, float frameDuration, int32_t hour, int32_t minute,
                                  int32_t second, int32_t millisecond)
{
    // The quotient is cut, not rounded: 0.016 s gives 62. A zero or negative duration reports 0,
    // which also keeps an infinite quotient out of the integer cast.
    const int32_t fps = frameDuration > 0.0f ? static_cast<int32_t>(1.0f / frameDuration) : 0;
    // The fields are not padded, so 9:05:07 prints as 9:5:7.
    return "Frame:" + std::to_string(frame) + " FPS:" + std::to_string(fps) +
           "\nTime:" + std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second) +
           ":" + std::to_string(millisecond) + "\n";
}

Engine::Routine Player::networkHeartbeatTest()
{
    while (true)
    {
        co_await Engine::NextFrame();
        // The flag is read again on each frame, so the test can be switched at run time. The wait
        // stands above this check, so continue still yields the frame, and gFrameCount advances
        // only while the test is on.
        if (!bNetworkDelayTest)
            continue;
        ++gFrameCount;
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        // Taken from the same now as the seconds. The remainder drops whole seconds: 1234567 ms
        // leaves 567.
        const int32_t ms = static_cast<int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
        if (ICharacterPresentation* p = ICharacterPresentation::Current())
            p->SetDebugTimeText(HeartbeatText(gFrameCount, Engine::Time::DeltaTime(), local.tm_hour,
                                              local.tm_min, local.tm_sec, ms));
        CmdHeartbeatTime(gFrameCount, local.tm_hour, local.tm_min, local.tm_sec, ms);
    }
}

void Player::CmdHeartbeatTime(int32_t frame, int32_t hour, int32_t minute, int32_t second,
                              int32_t millisecond)
{
    // Without a view nothing is sent. The argument order has to match the parameters of
    // RpcHeartbeatTimeClient.
    if (Corvid::Network::CorvidNetworkView* view = View())
        view->RPC(kHeartbeatCall, Corvid::Network::RpcTarget::Others,
                  Args(frame, hour, minute, second, millisecond));
}

void Player::RpcHeartbeatTimeClient(int32_t frame, int32_t hour, int32_t minute, int32_t second,
                                    int32_t millisecond)
{
    if (isServerOnly())
        return;
    // Frame and time are the sender's, but DeltaTime is read here, so the FPS shown is the
    // receiver's own.
    if (ICharacterPresentation* p = ICharacterPresentation::Current())
        p->SetDebugTimeText(
            HeartbeatText(frame, Engine::Time::DeltaTime(), hour, minute, second, millisecond));
}

} // namespace Wobbly
