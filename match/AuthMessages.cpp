#include "match/AuthMessages.h"

#include "net/room/wire/Protocol.h"
#include "player/roster/PlayerBasicInfo.h"

#include <any>
#include <span>
#include <typeinfo>
#include <vector>

namespace Wobbly
{
namespace
{
template <typename M> std::optional<M> ParseMessage(std::string_view text, const char* name)
{
    std::string error;
    const std::optional<nlohmann::json> document = FrameWork::JsonReader::Parse(text, name, error);
    if (!document)
        return std::nullopt;
    M message;
    if (!FrameWork::JsonReader::ReadRecord(*document, name, message, error))
        return std::nullopt;
    return message;
}

template <typename M> void Register()
{
    using namespace Corvid::Network;
    Protocol::TryRegisterType(CustomTypeKey{ValueKind::Custom, typeid(M)}, M::CustomTypeCode,
                              SerializeBytesMethod(
                                  [](const Value& value, std::vector<uint8_t>& payload)
                                  {
                                      const CustomObject* custom = value.Get<CustomObject>();
                                      const M* message = custom ? std::any_cast<M>(&custom->object) : nullptr;
                                      if (message == nullptr)
                                          return false;
                                      const std::string text = message->ToString();
                                      payload.assign(text.begin(), text.end());
                                      return true;
                                  }),
                              DeserializeMethod(
                                  [](std::span<const uint8_t> payload, Value& value)
                                  {
                                      std::optional<M> message = M::Parse(std::string_view(
                                          reinterpret_cast<const char*>(payload.data()), payload.size()));
                                      if (!message)
                                          return false;
                                      value = Value(CustomObject{std::any(std::move(*message))});
                                      return true;
                                  }));
}
} // namespace

std::string AuthRequestMessage::ToString() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["authUID"] = authUID;
    j["authToken"] = authToken;
    j["ticketId"] = ticketId;
    j["fromPlayerAr"] = fromPlayerAr;
    return JsonText(j);
}

std::optional<AuthRequestMessage> AuthRequestMessage::Parse(std::string_view text)
{
    return ParseMessage<AuthRequestMessage>(text, "AuthRequestMessage");
}

void AuthRequestMessage::Fields(FrameWork::JsonReader& r)
{
    r.Field("authUID", authUID);
    r.Field("authToken", authToken);
    r.Field("ticketId", ticketId);
    r.Field("fromPlayerAr", fromPlayerAr);
}

std::string AuthResponseMessage::ToString() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["code"] = code;
    j["message"] = message;
    j["toPlayerAr"] = toPlayerAr;
    return JsonText(j);
}

std::optional<AuthResponseMessage> AuthResponseMessage::Parse(std::string_view text)
{
    return ParseMessage<AuthResponseMessage>(text, "AuthResponseMessage");
}

void AuthResponseMessage::Fields(FrameWork::JsonReader& r)
{
    r.Field("code", code);
    r.Field("message", message);
    r.Field("toPlayerAr", toPlayerAr);
}

void RegisterAuthMessageTypes()
{
    Register<AuthRequestMessage>();
    Register<AuthResponseMessage>();
}

} // namespace Wobbly
