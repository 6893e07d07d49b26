#pragma once
// The traffic overlay of a client or a host: the network monitor's messages in and out per frame,
// averaged over `sampleFrame` frames, with the remote address, the frame rate, half the ping time and
// the number of synced transforms. It switches the network monitor on when created and stops for good
// once the network manager is gone. A headless process draws nothing; the interface pass (of a client
// shell with a screen) asks DrawInterface for the label. Main thread only.
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "net/room/monitor/IMonitorCallbacks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Wobbly
{

class MessageSpy : public Engine::Component, public Corvid::Network::IMonitorCallbacks
{
public:
    // Messages and bytes of one direction, over the frames of one sample.
    struct FrameInfo
    {
        int32_t sendCountPerFrame = 0;
        int32_t sendBytePerFrame = 0;
        int32_t recvCountPerFrame = 0;
        int32_t recvBytePerFrame = 0;

        void ResetInfo() { *this = FrameInfo(); }
    };

    // What one interface pass draws: `info` in `area`, with the font size of the style.
    struct Label
    {
        Engine::Rect area;
        int32_t fontSize = 0;
        std::string_view text;
    };

    static constexpr Engine::Rect kArea{10.0f, 150.0f, 800.0f, 600.0f};
    static constexpr size_t kInfoCapacity = 600;

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

    void OnMonitorMessageIn(const Corvid::Network::MonitorMessageInfo& info) override;
    void OnMonitorMessageOut(const Corvid::Network::MonitorMessageInfo& info) override;

    // The interface pass: false (nothing drawn) unless `showDebug`. The font size is screen width × 30 /
    // 2000, taken when the style is first made and kept.
    bool DrawInterface(int32_t screenWidth, Label& label);

    bool showDebug = true;
    int32_t sampleFrame = 10;
    int32_t countFrame = 0;
    float timeFlow = 0.0f;
    float tempFlow = 0.0f;
    std::string info;
    FrameInfo currentFrameInfo;
    FrameInfo tempFrameInfo;

private:
    void RebuildInfo();

    bool _styleMade = false;
    int32_t _fontSize = 0;
};

} // namespace Wobbly
