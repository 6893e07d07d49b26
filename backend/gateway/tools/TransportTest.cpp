/*
 * Turns button clicks into calls on the shared transport manager and writes the manager's session
 * events to the log. OnCreated ties the buttons to the Click methods through Bind, and OnDestroyed
 * undoes those ties. Each click looks the manager up afresh, so the panel holds no pointer to it,
 * and without a manager a click only leaves its log line.
 */
#include "backend/gateway/tools/TransportTest.h"

#include "backend/gateway/CmdDefine.h"
#include "backend/gateway/TransportManager.h"
#include "engine/services/Log.h"

namespace HalberdTransport
{

void TransportTest::Fields(Engine::FieldVisitor& f)
{
    f.Field("btn_startup", btn_startup);
    f.Field("btn_shutdown", btn_shutdown);
    f.Field("btn_disconnect", btn_disconnect);
    f.Field("btn_realname", btn_realname);
    f.Field("btn_sendpackage", btn_sendpackage);
    f.Field("localAddress", localAddress);
}

// Keeps the listener id next to its button, because RemoveListener needs both. An unassigned
// button is skipped, so the refs must be filled in before OnCreated runs.
void TransportTest::Bind(const Engine::Ref<Engine::Button>& button, std::function<void()> action)
{
    if (button)
        _bindings.emplace_back(button, button->onClick.AddListener(std::move(action)));
}

void TransportTest::OnCreated()
{
    Bind(btn_startup, [this] { ClickStartUp(); });
    Bind(btn_shutdown, [this] { ClickShutdown(); });
    Bind(btn_disconnect, [this] { ClickDisconnect(); });
    Bind(btn_realname, [this] { ClickRealNameInit(); });
    Bind(btn_sendpackage, [this] { ClickSendPackage(); });
}

void TransportTest::OnDestroyed()
{
    // The listeners capture this, so they must be gone before the panel is. A button that no
    // longer exists is passed over.
    for (auto& [button, id] : _bindings)
        if (button)
            button->onClick.RemoveListener(id);
    _bindings.clear();
}

void TransportTest::OnBegin()
{
    TransportManager* manager = TransportManager::Instance();
    if (manager == nullptr)
        return;
    // These handlers capture nothing, so they don't depend on the panel's lifetime. With no
    // manager at this point none are added, although later clicks still work.
    manager->Disconnect.Add([] { Engine::Log::Error("Detect client disconnected!"); });
    manager->ReConnected.Add([]
                             { Engine::Log::Error("Detect client reconnect and relogined successfully!"); });
    manager->Kicked.Add([] { Engine::Log::Error("Detect client kicked by server!"); });
    manager->Expired.Add([] { Engine::Log::Error("Detect client expired!"); });
}

void TransportTest::ClickStartUp()
{
    Engine::Log::Info("ClickStartUp");
    if (TransportManager* manager = TransportManager::Instance())
        manager->StartUp(localAddress, WebSocketClient::LogLevel::None);
}

void TransportTest::ClickShutdown()
{
    Engine::Log::Info("ClickShutdown");
    if (TransportManager* manager = TransportManager::Instance())
        manager->Shutdown();
}

void TransportTest::ClickDisconnect()
{
    Engine::Log::Info("ClickDisconnect");
    if (TransportManager* manager = TransportManager::Instance())
        manager->ClientDisconnect();
}

void TransportTest::ClickRealNameInit()
{
    Engine::Log::Info("ClickRealNameInit");
    // The id goes in once as the number 100001 and twice as the text "100001".
    if (TransportManager* manager = TransportManager::Instance())
        manager->RealNameInit(TestUserId, std::to_string(TestUserId), std::to_string(TestUserId));
}

void TransportTest::ClickSendPackage()
{
    Engine::Log::Info("ClickSendPackage");
    if (TransportManager* manager = TransportManager::Instance())
        manager->SendPackage(CmdDefine::TEST, nullptr, nullptr, false);
}

} // namespace HalberdTransport
