/*
 * Collects traffic counts from the network monitor's callbacks and turns them into overlay text
 * once per sample. The callbacks add to `tempFrameInfo`; OnFrame counts frames and, when the
 * sample is full, moves the sums to `currentFrameInfo` and rebuilds `info`. DrawInterface merely
 * hands out that text, so it can run at another rate than the sampling. Registration in OnCreated
 * and removal in OnDestroyed have to stay paired.
 */
#include "match/tools/MessageSpy.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/CorvidNetworkCallbacks.inl"
#include "net/objects/sync/SyncTransform.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using FrameWork::FormatArg;
using FrameWork::StringFormat;

namespace
{
bool CountSyncTransform(Engine::Component* component, void* context)
{
    // dynamic_cast also counts classes derived from SyncTransform.
    if (dynamic_cast<Corvid::Network::SyncTransform*>(component) != nullptr)
        ++*static_cast<int32_t*>(context);
    return true;
}

int32_t SyncTransformCount()
{
    int32_t count = 0;
    Engine::SceneObject::VisitAll(false, &CountSyncTransform, &count);
    return count;
}

// One line of the overlay, appended to the kept text.
void Line(std::string& out, std::string_view format, std::initializer_list<FormatArg> args)
{
    StringFormat::TryFormatTo(out, format, std::span<const FormatArg>(args.begin(), args.size()));
    out.push_back('\n');
}
} // namespace

void MessageSpy::OnCreated()
{
    info.reserve(kInfoCapacity);
    CorvidNetwork::SetEnableNetworkMonitor(true);
    CorvidNetwork::AddCallbackTarget(this);
    currentFrameInfo.ResetInfo();
    tempFrameInfo.ResetInfo();
}

void MessageSpy::OnDestroyed()
{
    // The room client would call a destroyed spy otherwise.
    CorvidNetwork::RemoveCallbackTarget(this);
}

void MessageSpy::OnMonitorMessageIn(const Corvid::Network::MonitorMessageInfo& message)
{
    // Sums over the whole sample despite the member names; the division by the frame count happens
    // in RebuildInfo.
    tempFrameInfo.recvCountPerFrame += message.count();
    tempFrameInfo.recvBytePerFrame += message.bytes();
}

void MessageSpy::OnMonitorMessageOut(const Corvid::Network::MonitorMessageInfo& message)
{
    tempFrameInfo.sendCountPerFrame += message.count();
    tempFrameInfo.sendBytePerFrame += message.bytes();
}

void MessageSpy::OnFrame()
{
    if (!showDebug)
        return;
    if (Corvid::Network::CorvidNetworkManager::singleton() == nullptr)
    {
        // Nothing in this class sets the flag again, which makes the stop permanent.
        showDebug = false;
        return;
    }
    ++countFrame;
    timeFlow += Engine::Time::DeltaTime();
    if (countFrame < sampleFrame)
        return;
    // Copy before the reset, or the finished sample would be lost.
    currentFrameInfo = tempFrameInfo;
    tempFrameInfo.ResetInfo();
    tempFlow = timeFlow;
    countFrame = 0;
    timeFlow = 0.0f;
    RebuildInfo();
}

void MessageSpy::RebuildInfo()
{
    // clear keeps the capacity reserved in OnCreated, so text that fits needs no new allocation.
    info.clear();
    if (Corvid::Network::NetworkBehaviorAdapter::RuntimeType != RuntimeType::server)
    {
        const Corvid::Network::CorvidNetworkManager* manager =
            Corvid::Network::CorvidNetworkManager::singleton();
        Line(info, "Remote: {0}:{1}", {manager->Address, manager->Port});
    }
    // A sample of zero frames is not taken (the count is at least one before it is compared).
    const int32_t frames = sampleFrame > 0 ? sampleFrame : 1;
    // Ten frames of 0.25 s give 10 / 2.5 = 4.
    Line(info, "FPS: {0:0}", {static_cast<float>(sampleFrame) / tempFlow});
    // Integer division drops the remainder: 55 messages over 10 frames show as 5.
    Line(info, "recvCountPerFrame: {0}", {currentFrameInfo.recvCountPerFrame / frames});
    Line(info, "recvBytePerFrame: {0}", {currentFrameInfo.recvBytePerFrame / frames});
    Line(info, "sendCountPerFrame: {0}", {currentFrameInfo.sendCountPerFrame / frames});
    Line(info, "sendBytePerFrame: {0}", {currentFrameInfo.sendBytePerFrame / frames});
    Line(info, "RTT/2: {0}", {CorvidNetwork::GetPing() * 0.5});
    Line(info, "SyncTransform: {0}", {SyncTransformCount()});
}

bool MessageSpy::DrawInterface(int32_t screenWidth, Label& label)
{
    if (!showDebug)
        return false;
    if (!_styleMade)
    {
        _styleMade = true;
        _fontSize = screenWidth * 30 / 2000;
    }
    label.area = kArea;
    label.fontSize = _fontSize;
    // A view into `info`, not a copy: it must be used before the next RebuildInfo or the end of
    // this component. Before the first sample it is empty.
    label.text = info;
    return true;
}

} // namespace Wobbly
