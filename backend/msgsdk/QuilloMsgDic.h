#pragma once
// Handlers of the message service's pushes by command name, and user data kept per command. The
// first registration of a command stays; entries are never removed. Main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QuilloMsgSDK
{

class QuilloMsgDic
{
public:
    // The packet's bytes, none when it carried no data.
    using Handler = std::function<void(const std::optional<std::vector<uint8_t>>& data)>;

    static void Register(const std::string& msgId, Handler handler);
    static void RegisterUserData(const std::string& msgId, std::vector<uint8_t> data);
    static const Handler* TryGetType(const std::string& msgId);
    static const std::vector<uint8_t>* GetUserData(const std::string& msgId);
    static void ResetForTests();
};

} // namespace QuilloMsgSDK
