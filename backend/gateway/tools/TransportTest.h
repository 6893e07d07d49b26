#pragma once
// Development builds only: a panel of five buttons that drives the transport manager by hand and logs
// its session events. Its test user id doubles as security key and token, so it must never ship.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace HalberdTransport
{

class TransportTest final : public Engine::Component
{
public:
    static constexpr uint64_t TestUserId = 100001;
    // A usable local gate: scheme, host, port and the gate path.
    static constexpr const char* LocalTestAddress = "ws://127.0.0.1:7777/gate";

    Engine::Ref<Engine::Button> btn_startup;
    Engine::Ref<Engine::Button> btn_shutdown;
    Engine::Ref<Engine::Button> btn_disconnect;
    Engine::Ref<Engine::Button> btn_realname;
    Engine::Ref<Engine::Button> btn_sendpackage;
    std::string localAddress = LocalTestAddress;

    void Fields(Engine::FieldVisitor& f);

    void ClickStartUp();
    void ClickShutdown();
    void ClickDisconnect();
    void ClickRealNameInit();
    void ClickSendPackage();

    void OnCreated() override;
    void OnBegin() override;
    void OnDestroyed() override;

private:
    void Bind(const Engine::Ref<Engine::Button>& button, std::function<void()> action);

    std::vector<std::pair<Engine::Ref<Engine::Button>, int>> _bindings;
};

} // namespace HalberdTransport
