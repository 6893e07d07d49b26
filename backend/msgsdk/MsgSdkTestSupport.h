/*
 * Gives tests a chat service, a voice service and an Android bridge that record calls as text and
 * play back events on demand. The first two install themselves as the service in use when
 * constructed and take themselves out when destroyed, so a test creates one before the code under
 * test asks for the service. Calls are logged on the caller's thread, while a Raise method posts
 * an event that runs later on the fake's ServiceThread. A test therefore raises, flushes, then
 * checks. Events pass through Deliver, which drops them unless a client or engine is live.
 * Clients, channels and engines refer back to their fake and must not outlive it.
 */
#pragma once
// In-repo stand-ins of the outside services for the message SDK's tests. Each records every call in
// order and raises the service's events from a thread of its own, as the real ones do; Flush waits
// until that thread has delivered everything posted so far.
#include "backend/msgsdk/ITextChatService.h"
#include "backend/msgsdk/IVoiceEngine.h"
#include "framework/sdk/AndroidBridge.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QuilloMsgSDK::Testing
{

// One thread that runs posted tasks in order.
class ServiceThread
{
public:
    ServiceThread() : _thread([this] { Run(); }) {}
    ~ServiceThread()
    {
        {
            // The flag is set under the lock so that the worker cannot test its condition, miss
            // the notification and then sleep forever, which would hang the join.
            std::lock_guard guard(_lock);
            _stopping = true;
        }
        _wake.notify_all();
        // Waits for tasks still queued as well, since Run leaves only once the queue is empty. It
        // must not happen on the worker thread itself, which cannot join itself.
        _thread.join();
    }
    void Post(std::function<void()> task)
    {
        {
            std::lock_guard guard(_lock);
            _tasks.push_back(std::move(task));
        }
        _wake.notify_all();
    }
    void Flush()
    {
        std::unique_lock guard(_lock);
        // An empty queue is not enough, because the last task is taken off before it runs;
        // _running covers that gap. Tasks posted by other tasks are waited for too. Calling this
        // from a task would wait for itself forever.
        _idle.wait(guard, [this] { return _tasks.empty() && !_running; });
    }
    bool OnThisThread() const { return std::this_thread::get_id() == _thread.get_id(); }

private:
    void Run()
    {
        std::unique_lock guard(_lock);
        while (true)
        {
            _wake.wait(guard, [this] { return _stopping || !_tasks.empty(); });
            // The wait ends with an empty queue only when stopping. With two tasks left at
            // shutdown, the loop runs both and returns on the third pass.
            if (_tasks.empty())
                return;
            std::function<void()> task = std::move(_tasks.front());
            _tasks.pop_front();
            // Set before the lock is released, so Flush never sees an empty queue and an idle
            // worker while a task is about to run.
            _running = true;
            // The task runs unlocked, so it can call Post, which takes the same non-recursive
            // mutex.
            guard.unlock();
            task();
            guard.lock();
            _running = false;
            _idle.notify_all();
        }
    }

    std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _tasks;
    bool _running = false;
    bool _stopping = false;
    // Declared last because the thread starts in the constructor and uses the members above at
    // once; they must already be built.
    std::thread _thread;
};

// An ordered list of call texts behind a lock, as calls may be logged from the test's thread and
// the service's thread at once.
class CallLog
{
public:
    void Add(std::string call)
    {
        std::lock_guard guard(_lock);
        _calls.push_back(std::move(call));
    }
    // Returns a copy, so a test can walk it while more calls are being logged.
    std::vector<std::string> Calls() const
    {
        std::lock_guard guard(_lock);
        return _calls;
    }
    void Clear()
    {
        std::lock_guard guard(_lock);
        _calls.clear();
    }

private:
    mutable std::mutex _lock;
    std::vector<std::string> _calls;
};

class FakeTextChat final : public ITextChatService
{
public:
    FakeTextChat() { ITextChatService::Set(this); }
    ~FakeTextChat() override
    {
        // Uninstalls first, so that new lookups no longer find this object, then lets the queued
        // events finish while its members are still alive.
        ITextChatService::Set(nullptr);
        _thread.Flush();
    }

    // Set to false before Login to play a login that gets no answer: the call is still logged, but
    // no event follows.
    bool loginSucceeds = true;
    CallLog log;
    std::vector<std::string> Calls() const { return log.Calls(); }
    void Flush() { _thread.Flush(); }
    bool OnServiceThread() const { return _thread.OnThisThread(); }

    // Events of the live client, from the service's thread.
    void RaiseChannelMessage(const std::string& channelId, const std::string& memberId,
                             const std::string& text, int64_t receivedMs)
    {
        // The channel is looked up when the event runs, not when it is raised, so a channel
        // disposed in between, or one never created, drops the message.
        Deliver(
            [this, channelId, memberId, message = RtmTextMessage{text, receivedMs, false}]
            {
                std::shared_ptr<RtmChannelEventHandler> handler;
                {
                    std::lock_guard guard(_lock);
                    const auto it = _channels.find(channelId);
                    if (it == _channels.end())
                        return;
                    // The shared pointer is copied and _lock released before the call, so the
                    // handler can create or dispose channels, which take _lock, without deadlock,
                    // and it stays alive even if its channel is disposed meanwhile.
                    handler = it->second;
                }
                if (handler && handler->OnMessageReceived)
                    handler->OnMessageReceived(memberId, message);
            });
    }
    void RaisePeerMessage(const std::string& peerId, const std::string& text, int64_t receivedMs,
                          bool offline)
    {
        Deliver(
            [this, peerId, message = RtmTextMessage{text, receivedMs, offline}]
            {
                // Reading _clientHandler needs no lock of its own here, because Deliver holds
                // _eventLock while the event runs.
                if (_clientHandler && _clientHandler->OnMessageReceivedFromPeer)
                    _clientHandler->OnMessageReceivedFromPeer(peerId, message);
            });
    }

    std::shared_ptr<IRtmClient> CreateClient(const std::string& appId,
                                             std::shared_ptr<RtmClientEventHandler> handler) override
    {
        log.Add("CreateClient " + appId);
        std::lock_guard guard(_eventLock);
        // There is one handler slot per fake: a new client takes over the events, and clearing
        // _disposed opens delivery again after an earlier Dispose.
        _clientHandler = std::move(handler);
        _disposed = false;
        return std::make_shared<Client>(*this);
    }

private:
    class Channel final : public IRtmChannel
    {
    public:
        Channel(FakeTextChat& owner, std::string id) : _owner(owner), _id(std::move(id)) {}
        void Join() override { _owner.log.Add("Join " + _id); }
        // Leaving is only logged; the handler keeps receiving raised messages until Dispose
        // removes it.
        void Leave() override { _owner.log.Add("Leave " + _id); }
        void SendMessage(const std::string& text, const SendMessageOptions& options) override
        {
            // Sending id "c1" the text "hi" with offline messaging alone logs "ChannelSend c1
            // offline,- hi". The text goes last, so spaces in it do not blur the other parts.
            _owner.log.Add("ChannelSend " + _id + " " + Options(options) + " " + text);
        }
        void Dispose() override
        {
            _owner.log.Add("DisposeChannel " + _id);
            std::lock_guard guard(_owner._lock);
            // Removal goes by id, and erasing an id that is already gone does nothing, so a second
            // Dispose is merely logged again.
            _owner._channels.erase(_id);
        }

    private:
        FakeTextChat& _owner;
        std::string _id;
    };

    class Client final : public IRtmClient
    {
    public:
        explicit Client(FakeTextChat& owner) : _owner(owner) {}
        void Login(const std::string& token, const std::string& userId) override
        {
            _owner.log.Add("Login " + userId + " " + token);
            // Success is raised from the service's thread, never inside Login, so the caller must
            // not expect to be logged in when Login returns.
            if (_owner.loginSucceeds)
                _owner.Deliver(
                    [owner = &_owner]
                    {
                        if (owner->_clientHandler && owner->_clientHandler->OnLoginSuccess)
                            owner->_clientHandler->OnLoginSuccess();
                    });
        }
        void Logout() override { _owner.log.Add("Logout"); }
        std::shared_ptr<IRtmChannel> CreateChannel(const std::string& channelId,
                                                   std::shared_ptr<RtmChannelEventHandler> handler) override
        {
            _owner.log.Add("CreateChannel " + channelId);
            std::lock_guard guard(_owner._lock);
            // Creating a channel again under the same id replaces the handler, and later messages
            // go to the new one.
            _owner._channels[channelId] = std::move(handler);
            return std::make_shared<Channel>(_owner, channelId);
        }
        void SendMessageToPeer(const std::string& peerId, const std::string& text,
                               const SendMessageOptions& options) override
        {
            _owner.log.Add("PeerSend " + peerId + " " + Options(options) + " " + text);
        }
        void QueryPeersOnlineStatus(const std::vector<std::string>& peerIds, int64_t requestId) override
        {
            // Logs how many peers were asked for, not which: three ids with request 12 give
            // "QueryPeers 3 12". No answer is raised.
            _owner.log.Add("QueryPeers " + std::to_string(peerIds.size()) + " " + std::to_string(requestId));
        }
        std::shared_ptr<IRtmCallManager> GetRtmCallManager(std::shared_ptr<RtmCallEventHandler>) override
        {
            _owner.log.Add("GetRtmCallManager");
            return std::make_shared<IRtmCallManager>();
        }
        void Dispose() override
        {
            _owner.log.Add("DisposeClient");
            std::lock_guard guard(_owner._eventLock); // waits for an event being delivered
            _owner._disposed = true;
        }

    private:
        FakeTextChat& _owner;
    };

    // Gives a fixed two-part text, from "-,-" for neither option to "offline,history" for both, so
    // tests can compare whole lines.
    static std::string Options(const SendMessageOptions& o)
    {
        return std::string(o.enableOfflineMessaging ? "offline" : "-") + "," +
               (o.enableHistoricalMessaging ? "history" : "-");
    }

    // Runs on the service's thread while the client lives.
    void Deliver(std::function<void()> event)
    {
        _thread.Post(
            [this, event = std::move(event)]
            {
                std::lock_guard guard(_eventLock);
                // Tested at delivery under the lock, so an event queued before Dispose but not yet
                // run is dropped, matching the promise that no events follow Dispose.
                if (!_disposed)
                    event();
            });
    }

    std::mutex _lock;
    std::map<std::string, std::shared_ptr<RtmChannelEventHandler>> _channels;
    // Recursive because a handler running inside Deliver may itself call Dispose or CreateClient
    // on the same thread, which lock it again. It is separate from _lock, which guards just the
    // channel map.
    std::recursive_mutex _eventLock;
    std::shared_ptr<RtmClientEventHandler> _clientHandler;
    // Starts true, so events raised before the first client is created are dropped.
    bool _disposed = true;
    // Declared last, so it is destroyed first and its thread joined while the maps, locks and
    // handler still exist.
    ServiceThread _thread;
};

class FakeVoice final : public IVoiceService
{
public:
    FakeVoice() { IVoiceService::Set(this); }
    ~FakeVoice() override
    {
        // Same order as in FakeTextChat: out of use first, then the queued reports run out.
        IVoiceService::Set(nullptr);
        _thread.Flush();
    }

    CallLog log;
    std::vector<std::string> Calls() const { return log.Calls(); }
    void Flush() { _thread.Flush(); }
    bool OnServiceThread() const { return _thread.OnThisThread(); }
    // The state that IsSpeakerphoneEnabled answers. A test may set it directly; otherwise
    // SetEnableSpeakerphone changes it, while the default-route call leaves it alone.
    bool speakerphone = false;

    void RaiseJoined(const std::string& channel, uint32_t uid)
    {
        Deliver(
            [channel, uid](RtcEngineEventHandler& h)
            {
                if (h.OnJoinChannelSuccess)
                    h.OnJoinChannelSuccess(channel, uid, 0);
            });
    }
    void RaiseLeft()
    {
        Deliver(
            [](RtcEngineEventHandler& h)
            {
                if (h.OnLeaveChannel)
                    h.OnLeaveChannel();
            });
    }
    void RaiseUserJoined(uint32_t uid)
    {
        Deliver(
            [uid](RtcEngineEventHandler& h)
            {
                if (h.OnUserJoined)
                    h.OnUserJoined(uid, 0);
            });
    }
    void RaiseUserOffline(uint32_t uid)
    {
        Deliver(
            [uid](RtcEngineEventHandler& h)
            {
                if (h.OnUserOffline)
                    h.OnUserOffline(uid, 0);
            });
    }
    // The number of speakers is passed separately from the list, so a test can send a count that
    // differs from the list's size; the total volume is always 0.
    void RaiseVolumes(std::vector<AudioVolumeInfo> speakers, int32_t speakerNumber)
    {
        Deliver(
            [speakers, speakerNumber](RtcEngineEventHandler& h)
            {
                if (h.OnVolumeIndication)
                    h.OnVolumeIndication(speakers, speakerNumber, 0);
            });
    }

    std::shared_ptr<IRtcEngine> GetEngine(const std::string& appId) override
    {
        log.Add("GetEngine " + appId);
        std::lock_guard guard(_eventLock);
        // A new engine starts without a handler: reports are dropped until SetEventHandler is
        // called, even if an earlier engine had one.
        _handler.reset();
        _destroyed = false;
        return std::make_shared<RtcEngine>(*this);
    }

private:
    class RtcEngine final : public IRtcEngine
    {
    public:
        explicit RtcEngine(FakeVoice& owner) : _owner(owner) {}
        void SetEventHandler(std::shared_ptr<RtcEngineEventHandler> handler) override
        {
            _owner.log.Add("SetEventHandler");
            // Waits for a report in progress, so once this returns on another thread the former
            // handler gets no more reports.
            std::lock_guard guard(_owner._eventLock);
            _owner._handler = std::move(handler);
        }
        void SetLogFilter(uint32_t filter) override
        {
            _owner.log.Add("SetLogFilter " + std::to_string(filter));
        }
        void SetChannelProfile(int32_t profile) override
        {
            _owner.log.Add("SetChannelProfile " + std::to_string(profile));
        }
        void SetAudioProfile(int32_t profile, int32_t scenario) override
        {
            _owner.log.Add("SetAudioProfile " + std::to_string(profile) + " " + std::to_string(scenario));
        }
        void SetDefaultAudioRouteToSpeakerphone(bool on) override
        {
            _owner.log.Add(std::string("SetDefaultAudioRouteToSpeakerphone ") + (on ? "on" : "off"));
        }
        void SetEnableSpeakerphone(bool on) override
        {
            _owner.log.Add(std::string("SetEnableSpeakerphone ") + (on ? "on" : "off"));
            _owner.speakerphone = on;
        }
        // The one engine call that is not logged, so reading the state does not disturb the
        // expected call list.
        bool IsSpeakerphoneEnabled() override { return _owner.speakerphone; }
        int32_t JoinChannel(const std::string& channelName, const std::string& info, uint32_t uid) override
        {
            // The info text is quoted so that an empty one stays visible: channel "room", no info
            // and uid 5 give "JoinChannel room '' 5". Joining raises nothing by itself; a test
            // follows up with RaiseJoined.
            _owner.log.Add("JoinChannel " + channelName + " '" + info + "' " + std::to_string(uid));
            return 0;
        }
        void LeaveChannel() override { _owner.log.Add("LeaveChannel"); }
        void MuteAllRemoteAudioStreams(bool mute) override
        {
            _owner.log.Add(std::string("MuteAllRemoteAudioStreams ") + (mute ? "mute" : "unmute"));
        }
        void MuteLocalAudioStream(bool mute) override
        {
            _owner.log.Add(std::string("MuteLocalAudioStream ") + (mute ? "mute" : "unmute"));
        }
        int32_t AdjustPlaybackSignalVolume(int32_t volume) override
        {
            _owner.log.Add("AdjustPlaybackSignalVolume " + std::to_string(volume));
            return 0;
        }
        int32_t AdjustRecordingSignalVolume(int32_t volume) override
        {
            _owner.log.Add("AdjustRecordingSignalVolume " + std::to_string(volume));
            return 0;
        }
        void Destroy() override
        {
            _owner.log.Add("Destroy");
            // Blocks until a report running on the service's thread has ended; later ones find
            // _destroyed set and are dropped.
            std::lock_guard guard(_owner._eventLock);
            _owner._destroyed = true;
        }

    private:
        FakeVoice& _owner;
    };

    void Deliver(std::function<void(RtcEngineEventHandler&)> event)
    {
        _thread.Post(
            [this, event = std::move(event)]
            {
                std::lock_guard guard(_eventLock);
                // The handler is tested here once for all Raise methods, which then check just
                // their own callback inside it.
                if (!_destroyed && _handler)
                    event(*_handler);
            });
    }

    // Recursive for the same reason as in FakeTextChat: a report's handler may destroy or replace
    // the engine on the service's thread.
    std::recursive_mutex _eventLock;
    std::shared_ptr<RtcEngineEventHandler> _handler;
    bool _destroyed = true;
    ServiceThread _thread;
};

// The Android side of the account bridge: its class and activity present or not, every static call
// kept as "method(arg, ...)".
class FakeAndroidBridge final : public FrameWork::AndroidBridge
{
public:
    FakeAndroidBridge(bool withClass, bool withActivity) : _withClass(withClass), _withActivity(withActivity)
    {
        AndroidBridge::Set(this);
    }
    ~FakeAndroidBridge() override
    {
        // Uninstalls only if this bridge is still the one in use, so a newer one installed in the
        // meantime stays.
        if (&AndroidBridge::Get() == this)
            AndroidBridge::Set(nullptr);
    }

    // Runs parallel to classes: classes[i] is the class that calls[i] was made on. Neither has a
    // lock, so calls must not overlap across threads.
    std::vector<std::string> calls;
    std::vector<std::string> classes;

    std::string CallStatic(std::string_view className, std::string_view method,
                           const std::vector<std::string>& args) override
    {
        std::string call(method);
        call += "(";
        // The separator goes before every argument but the first: method "pay" with "a" and "b"
        // gives "pay(a, b)", and without arguments "pay()".
        for (size_t i = 0; i < args.size(); ++i)
            call += (i ? ", " : "") + args[i];
        call += ")";
        calls.push_back(call);
        classes.emplace_back(className);
        return {};
    }
    int64_t GetSystemService(std::string_view) override { return 0; }
    int CallInt(int64_t, std::string_view, const std::vector<int>&) override { return 0; }
    bool HasPermission(std::string_view) override { return true; }
    void RequestPermission(std::string_view) override {}
    // A nonzero handle stands for a class that was found and 0 for one that is missing, whatever
    // name is asked for; CurrentActivity follows the same rule.
    int64_t FindClass(std::string_view) override { return _withClass ? 7 : 0; }
    void ReleaseClass(int64_t) override {}
    int64_t CurrentActivity() override { return _withActivity ? 9 : 0; }

private:
    bool _withClass;
    bool _withActivity;
};

} // namespace QuilloMsgSDK::Testing
