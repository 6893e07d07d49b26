#pragma once
// The battle server's client of the cloud matchmaker and hosting services: at start-up a token signed by
// Signature Version 4 and this server's match properties from the session store; while the battle waits,
// a backfill ticket that asks for more players, approves what the matchmaker assigns and raises the
// players needed when matched players do not arrive; and, for the phone's front end, the polling of a
// matchmaking ticket until it is assigned. Requests go through the HTTP client's transfers; bodies are
// JSON. Keys, the token and bodies are never logged. Main thread only.
#include "backend/http/HttpTransport.h"
#include "backend/http/MatchmakerRecords.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "framework/config/AppConfigModel.h"
#include "match/IMatchMaking.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace Wobbly
{

class GameModeController;

class MatchMaking : public Engine::Component, public IMatchMaking
{
public:
    static constexpr const char* ObjectName = "MatchMaking";
    static constexpr const char* BackfillTicketConfigPropertyName = "thornwickbackfillticketconfig";
    static constexpr const char* Exp = "2147483647";
    static constexpr int32_t Attempts = 3;
    static constexpr int32_t AttemptTimeout = 5;
    static constexpr float AttemptPause = 0.5f;
    static constexpr float PollPause = 1.0f;

    // Made on first use on a scene object "MatchMaking" kept across scene loads.
    static MatchMaking* Instance();

    // Takes its settings (copies, as at creation) and the match definition it reads and updates; the
    // clock of the token's signature is a setting for tests.
    void Configure(const AppConfigModel& config, std::function<GameModeController*()> mode,
                   std::function<std::time_t()> clock = {});

    void InitAndGetMatchProps(std::function<void(bool success)> callback) override;
    BackFillMatchProp backFillmatchProp() const override;
    void StartPollBackFill(int32_t playerNeed, std::function<void(bool success)> callback) override;
    void StopPollBackFill() override { _isBackFillStoped = true; }

    const std::optional<Wobbly::MatchProperties>& MatchProps() const { return _backFillmatchProp; }
    // The phone front end's ticket polling; the callback runs once the ticket is assigned.
    void RequestMatch(const std::string& ticket, const std::string& token, const std::string& url,
                      std::function<void()> completeCallBack);
    void StopMatch();
    const std::optional<Wobbly::TicketRollResponse>& TicketRollResponse() const
    {
        return _ticketRollResponse;
    }

    // A stop while a backfill ticket is open deletes it with one bounded attempt.
    void OnApplicationQuit() override;

private:
    Engine::Routine StartUpJob(std::function<void(bool success)> callback);
    Engine::Routine BackFillJob(int32_t playerNeed, std::function<void(bool success)> callback);
    Engine::Routine PollTicket(std::string ticket, std::string token);
    Engine::Routine GetMmBackFillToken();
    Engine::Routine GetMatchPropBySession();
    FrameworkHotfix::HttpRequest Bearer(std::string method, std::string url, std::string body = {}) const;
    Attributes CurrentAttributes() const;
    BackfillTicketBody Body(const ThornwickBackfillTicketConfig& config) const;
    GameModeController* Mode() const { return _mode ? _mode() : nullptr; }

    std::string _ACCESS_KEY;
    std::string _SECRET_KEY;
    std::string _AuthRegion;
    std::string _AuthService;
    std::string _projectDomainId;
    std::string _hostingUuid;
    std::string _hostingAuthUrl;
    std::string _mmTicketUrl;
    std::string _mmBackFillUrl;
    std::string _sessionStoreUrl;
    bool _enableSessionStore = false;
    std::string _connection;
    bool _backFillSuccess = false;
    std::optional<Wobbly::TicketRollResponse> _ticketRollResponse;
    std::optional<BackFillToken> _backFillToken;
    std::optional<CreateBackfillTicketResponseBody> _backFillTicket;
    std::optional<Wobbly::TicketRollResponse> _assignedTickets;
    std::optional<ThornwickBackfillTicketConfig> _backfillTicketConfig;
    std::optional<Wobbly::MatchProperties> _backFillmatchProp;
    std::function<void()> _matchCompleted;
    Engine::RoutineHandle _startMatch;
    bool _isBackFillStoped = false;
    // The backfill job's open ticket, deleted at a stop.
    bool _ticketOpen = false;
    std::function<GameModeController*()> _mode;
    std::function<std::time_t()> _clock;
};

} // namespace Wobbly
