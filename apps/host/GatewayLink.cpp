/*
 * Opens the gateway client for one user and turns what comes back on the finish route into lines
 * of text. The route's handler captures nothing; it finds the current link's output and counter
 * through two process-wide slots, which Open fills and Close empties. That lets one registration
 * serve successive links. Open has to succeed before Ready can be true, and the destructor closes
 * the link.
 */
#include "apps/host/GatewayLink.h"

#include "backend/gateway/ChannelEntity.h"
#include "backend/gateway/SDKConfig.h"
#include "backend/gateway/TransportManager.h"
#include "backend/gateway/TransportMsgDic.h"
#include "backend/msgsdk/NetworkAdapter.h"
#include "engine/services/Log.h"
#include "protocol/proto/battle.msg.h"

#include <span>

namespace Wobbly
{

namespace
{
// The answer handler outlives no link: it writes through the link that registered it, if any.
GatewayLink::Output& CurrentOutput()
{
    static GatewayLink::Output output;
    return output;
}

// Points into the link that opened last, or is null, so it must be cleared before that link is
// destroyed.
int32_t*& CurrentAnswers()
{
    static int32_t* answers = nullptr;
    return answers;
}
} // namespace

std::string DescribeFinishReport(const Halberd::Battle::BattleFinishReq& report)
{
    std::string text =
        "battle=" + std::to_string(report.BattleId()) + " level=" + std::to_string(report.LevelId()) +
        " mode=" + std::to_string(report.GameMode()) + " start=" + std::to_string(report.StartTime()) +
        " finish=" + std::to_string(report.FinishTime());
    for (const auto& record : report.Records())
    {
        // Empty entries are skipped, so the line can show fewer records than the list holds.
        if (!record)
            continue;
        text += " record uid=" + std::to_string(record->Uid()) + " win=" + std::to_string(record->Win()) +
                " accomplish=" + std::to_string(record->AccomplishStatus()) +
                " rank=" + std::to_string(record->Rank()) +
                " group=" + std::to_string(record->BattleGroup()) +
                " team=" + std::to_string(record->BattleTeam());
    }
    return text;
}

std::string DescribeFinishReport(std::span<const uint8_t> payload)
{
    Halberd::Battle::BattleFinishReq report;
    // A failed parse may leave the report half filled, so only the byte count is written.
    if (report.MergeFrom(payload) != Quillo::Google::Protobuf::ParseError::None)
        return "undecodable (" + std::to_string(payload.size()) + " bytes)";
    return DescribeFinishReport(report);
}

GatewayLink::GatewayLink(Output output) : _output(std::move(output)) {}

GatewayLink::~GatewayLink()
{
    Close();
}

bool GatewayLink::Open(const std::string& address, uint64_t userId)
{
    // The key and the address are checked before the slots are touched, so a refusal here leaves
    // an earlier link's output in place.
    if (HalberdTransport::ChannelEntity::EncrptKey().empty())
    {
        Engine::Log::Error("host: no gateway key (CORVID_GATEWAY_KEY); the gateway is not opened");
        return false;
    }
    if (!HalberdTransport::SDKConfig::Instance().SetHostInfo(address))
        return false;
    CurrentOutput() = _output;
    CurrentAnswers() = &_answers;
    // The first registration of a route stays; a later one registers the same handler.
    HalberdTransport::TransportMsgDic::Register(
        kFinishRoute,
        [](std::optional<std::span<const uint8_t>> payload)
        {
            if (CurrentAnswers() != nullptr)
                ++*CurrentAnswers();
            if (!CurrentOutput())
                return;
            // No payload means that no answer came, which is different from an answer that cannot
            // be decoded; each has its own line.
            if (!payload)
            {
                CurrentOutput()("gateway: the finish report was not answered");
                return;
            }
            CurrentOutput()("gateway answered the finish report: " + DescribeFinishReport(*payload));
        });
    if (!Framework::NetworkAdapter::StartUp())
        return false;
    // The lobby's login is outside; the user's ids stand in for its tokens.
    const std::string uid = std::to_string(userId);
    if (!Framework::NetworkAdapter::Init(uid, "host", uid, uid, "", ""))
        return false;
    // Set only once every step has succeeded, so Close destroys the adapter only for a link that
    // opened fully.
    _opened = true;
    return true;
}

bool GatewayLink::Ready() const
{
    HalberdTransport::TransportManager* manager = HalberdTransport::TransportManager::Existing();
    // Being connected is not enough: until the manager's current channel is the real-name one, the
    // link is not ready.
    return _opened && manager != nullptr && manager->Client().IsConnected() &&
           manager->CurrentChannel() == &manager->RealName();
}

void GatewayLink::Close()
{
    // Runs even when Open failed halfway, since the slots are filled before StartUp. The
    // comparison keeps a link from clearing slots that a later one has taken over.
    if (CurrentAnswers() == &_answers)
    {
        CurrentAnswers() = nullptr;
        CurrentOutput() = nullptr;
    }
    if (!_opened)
        return;
    // Cleared first, so a second Close, such as the destructor's after an explicit one, returns
    // early.
    _opened = false;
    Framework::NetworkAdapter::Destroy();
}

} // namespace Wobbly
