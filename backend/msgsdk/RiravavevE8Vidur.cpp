/*
 * Passes analytics events on as behaviour reports, with the event id as the tip and the parameters
 * packed into one JSON text as the last argument.
 */
#include "backend/msgsdk/RiravavevE8Vidur.h"

#include "backend/msgsdk/QuilloSdkManager.h"
#include "engine/services/Log.h"
#include "framework/sdk/ReflectUtility.h"

#include <nlohmann/json.hpp>

namespace FrameWork::Analytics
{

void RiravavevE8Vidur::Register()
{
    ReflectUtility::Register<RiravavevE8Vidur>(FullName);
}

std::string RiravavevE8Vidur::ParameterText(const Parameters& parameters)
{
    // Starting from an object matters when there are no parameters: the text is then {} and not
    // null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters)
        object[key] = value;
    // An indent of -1 gives a single line. The replace handler substitutes invalid UTF-8, on which
    // the default one would throw.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool RiravavevE8Vidur::InitImpl()
{
    Engine::Log::Info("RiravavevE8Vidur: analytics events go to the account bridge");
    return true;
}

void RiravavevE8Vidur::LogEventImpl(const std::string& eventId)
{
    LogEventImpl(eventId, Parameters{});
}

void RiravavevE8Vidur::LogEventImpl(const std::string& eventId, const Parameters& parameters)
{
    QuilloMsgSDK::QuilloSdkManager::Instance().QuilloGameBehavior(eventId, Version, UserId, ServerId,
                                                                  ParameterText(parameters));
}

} // namespace FrameWork::Analytics
