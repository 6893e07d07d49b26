#pragma once
// The host's link to the backend gateway, on the phone's gateway client: with an address (a wss URL;
// the key from CORVID_GATEWAY_KEY, the trusted authorities from CORVID_BACKEND_CA_FILE) it opens the
// gateway and moves to the real-name channel of the user, so that the tutorial's finish report goes
// out; what the gateway answers on the report's route is written as one line. Without an address
// nothing is opened and the report stays unsent. Main thread only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace Halberd::Battle
{
class BattleFinishReq;
}

namespace Wobbly
{

class GatewayLink
{
public:
    static constexpr const char* kFinishRoute = "halberd.newbie.battlefinish";

    using Output = std::function<void(const std::string& line)>;

    explicit GatewayLink(Output output);
    ~GatewayLink();
    GatewayLink(const GatewayLink&) = delete;
    GatewayLink& operator=(const GatewayLink&) = delete;

    // False (logged) for an address the gateway client refuses or without a key.
    bool Open(const std::string& address, uint64_t userId);
    bool Opened() const { return _opened; }
    // The connection is up on the real-name channel: a report sent now goes out.
    bool Ready() const;
    // Answers received on the report's route.
    int32_t Answers() const { return _answers; }
    void Close();

private:
    Output _output;
    bool _opened = false;
    int32_t _answers = 0;
};

// One line of a finish report: "battle=<id> level=<id> mode=<n> start=<ms> finish=<ms>" and per record
// " record uid=<id> win=<n> accomplish=<n> rank=<n> group=<n> team=<n>".
std::string DescribeFinishReport(const Halberd::Battle::BattleFinishReq& report);
// The same of encoded bytes; "undecodable (<n> bytes)" for anything else.
std::string DescribeFinishReport(std::span<const uint8_t> payload);

} // namespace Wobbly
