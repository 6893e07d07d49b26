/*
 * Runs three coroutine jobs over HTTP: the start-up (token, then match properties), the life of a
 * backfill ticket (create, poll, update, delete) and the polling of a matchmaking ticket. Each job
 * sends through Send and waits for the shared state that the response callback fills. Configure
 * comes first, since the signing calls _clock; InitAndGetMatchProps comes before
 * StartPollBackFill, since Bearer uses the token that is stored at that moment. The jobs share the
 * member optionals, and PollTicket clears the token and the backfill ticket, so it must not run
 * beside a backfill on the same instance.
 */
#include "match/MatchMaking.h"

#include "backend/http/AwsSignatureV4.h"
#include "backend/http/HttpClient.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "match/GameModeController.h"

#include <algorithm>
#include <memory>

namespace Wobbly
{
namespace
{
using FrameworkHotfix::AwsSignatureV4;
using FrameworkHotfix::HttpClient;
using FrameworkHotfix::HttpRequest;
using FrameworkHotfix::HttpResponse;

// One HTTP attempt, shared by the waiting coroutine and the response callback. The callback stores
// response before it sets done, so a waiter that sees IsDone() true finds the whole response.
struct TryState
{
    bool done = false;
    HttpResponse response;
    bool IsDone() const { return done; }
};

// Each call makes a fresh state, so a retry cannot mistake the previous attempt's answer for its
// own. The callback holds its own share of the state: when StopMatch ends the waiting routine, a
// late response still writes to live memory.
std::shared_ptr<TryState> Send(HttpRequest request)
{
    auto state = std::make_shared<TryState>();
    HttpClient::SendRequest(std::move(request),
                            [state](HttpResponse response)
                            {
                                state->response = std::move(response);
                                state->done = true;
                            });
    return state;
}

Engine::Ref<MatchMaking>& InstanceRef()
{
    static Engine::Ref<MatchMaking> instance;
    return instance;
}

// "https://host:port/path" → the authority and the path.
std::pair<std::string, std::string> HostAndPath(const std::string& url)
{
    // For the form above with "?x=1" added, scheme is 5, start is 8 and slash is 17, which gives
    // "host:port" and "/path". Without a scheme the authority starts at 0.
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t slash = url.find_first_of("/?", start);
    const std::string host =
        url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    if (const size_t query = path.find('?'); query != std::string::npos)
        path.resize(query);
    // When a query follows the authority directly, path is "?x=1" and the cut leaves nothing.
    // Signature Version 4 signs "/" for an empty path.
    return {host, path.empty() ? "/" : path};
}
} // namespace

MatchMaking* MatchMaking::Instance()
{
    Engine::Ref<MatchMaking>& instance = InstanceRef();
    if (!instance)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(ObjectName);
        instance = object->AddComponent<MatchMaking>();
        Engine::Object::KeepAcrossLoads(object);
    }
    return instance.Get();
}

void MatchMaking::Configure(const AppConfigModel& config, std::function<GameModeController*()> mode,
                            std::function<std::time_t()> clock)
{
    const MatchMakingConfig& mm = config.matchMakingConfig;
    _ACCESS_KEY = mm.ACCESS_KEY;
    _SECRET_KEY = mm.SECRET_KEY;
    _AuthRegion = mm.AUTH_REGION;
    _AuthService = mm.AUTH_SERVICE;
    _projectDomainId = mm.ProjectDomainId;
    _hostingUuid = config.hosting_uuid;
    _hostingAuthUrl = mm.HostingAuthUrl;
    _mmBackFillUrl = mm.MatchmakerBackFillUrl;
    _sessionStoreUrl = mm.SessionStoreUrl;
    _enableSessionStore = mm.enableSessionStore;
    _connection = config.machine_ip + ":" + std::to_string(config.port);
    _mode = std::move(mode);
    // An empty clock is replaced by the system time, so GetMmBackFillToken can call _clock without
    // testing it once Configure has run.
    _clock = clock ? std::move(clock) : [] { return std::time(nullptr); };
}

BackFillMatchProp MatchMaking::backFillmatchProp() const
{
    BackFillMatchProp props;
    // Until the session store has been read successfully, callers get default values and no error.
    // MatchProps() tells the two cases apart.
    if (!_backFillmatchProp)
        return props;
    // A bare cast to 16 bits would wrap: 65536 would turn into 0 and -1 into 65535. Clamped, they
    // become 65535 and 0.
    props.Level = static_cast<uint16_t>(std::clamp(_backFillmatchProp->Level, 0, 65535));
    props.GameMode = static_cast<Wobbly::GameMode>(_backFillmatchProp->GameMode);
    props.BasisPoint = _backFillmatchProp->BasisPoint;
    props.SequentWins = _backFillmatchProp->SequentWins;
    props.Version = _backFillmatchProp->Version;
    return props;
}

// The token is read when the request is built, not when it is sent, so a request reused for
// several attempts carries the same token each time.
HttpRequest MatchMaking::Bearer(std::string method, std::string url, std::string body) const
{
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.headers.emplace_back("Content-Type", "application/json");
    request.headers.emplace_back("Authorization", "Bearer " + (_backFillToken ? _backFillToken->token : ""));
    request.body = std::move(body);
    request.timeoutSeconds = AttemptTimeout;
    return request;
}

void MatchMaking::InitAndGetMatchProps(std::function<void(bool success)> callback)
{
    _ticketRollResponse.reset();
    _backFillToken.reset();
    _backFillTicket.reset();
    _assignedTickets.reset();
    _backfillTicketConfig.reset();
    // Lowered here and not in BackFillJob, so a stop asked for right after StartPollBackFill still
    // holds: the job creates its ticket and goes straight on to delete it. A new backfill after a
    // stop therefore needs this method first.
    _isBackFillStoped = false;
    StartRoutine(StartUpJob(std::move(callback)));
}

// The two helper routines report failure by clearing _backFillSuccess, so it is raised before the
// first step and read after each one.
Engine::Routine MatchMaking::StartUpJob(std::function<void(bool success)> callback)
{
    _backFillSuccess = true;
    if (_hostingUuid.empty())
    {
        Engine::Log::Error("MatchMaking: no hosting_uuid; the match properties cannot be read");
        _backFillSuccess = false;
    }
    else
    {
        co_await GetMmBackFillToken();
        // The session store request carries the token, so it runs only once there is one. With the
        // session store off, the token alone makes the start-up a success.
        if (_backFillSuccess && _enableSessionStore)
            co_await GetMatchPropBySession();
    }
    if (callback)
        callback(_backFillSuccess);
}

Engine::Routine MatchMaking::GetMmBackFillToken()
{
    const auto [host, path] = HostAndPath(_hostingAuthUrl);
    FrameworkHotfix::SignatureRequest signing;
    signing.method = "GET";
    signing.host = host;
    signing.path = path;
    signing.query = {{"exp", Exp}, {"ProjectGUID", _projectDomainId}};
    signing.headers = {{"X-Amz-Content-Sha256", AwsSignatureV4::EmptyPayloadHash}};
    signing.payloadHash = AwsSignatureV4::EmptyPayloadHash;
    // Signed once; every attempt reuses it.
    const FrameworkHotfix::SignatureResult signature =
        AwsSignatureV4::Sign(signing, _ACCESS_KEY, _SECRET_KEY, _AuthRegion, _AuthService, _clock());
    HttpRequest request;
    request.method = "GET";
    // The query is part of what was signed, so it must stay in step with signing.query; a change
    // on one side only invalidates the signature.
    request.url =
        _hostingAuthUrl + "?exp=" + Exp + "&ProjectGUID=" + AwsSignatureV4::UriEncode(_projectDomainId);
    request.headers = {{"Authorization", signature.authorization},
                       {"X-Amz-Date", signature.amzDate},
                       {"X-Amz-Content-Sha256", AwsSignatureV4::EmptyPayloadHash}};
    request.timeoutSeconds = AttemptTimeout;
    // With a bound of 5 seconds for each of 3 attempts and two pauses of 0.5 seconds, the loop
    // gives up after about 16 seconds at worst.
    for (int32_t attempt = 0; attempt < Attempts; ++attempt)
    {
        if (attempt > 0)
            co_await Engine::WaitForSeconds(AttemptPause);
        // Send takes its request by value, so this copy leaves the original whole for the next
        // attempt.
        const std::shared_ptr<TryState> state = Send(request);
        co_await Engine::WaitUntil(&TryState::IsDone, state);
        if (!state->response.Is2xx())
            continue;
        // A 2xx answer without a readable token uses up an attempt just as an error status does.
        if (std::optional<BackFillToken> token = BackFillToken::Parse(state->response.body))
        {
            _backFillToken = std::move(token);
            co_return;
        }
    }
    Engine::Log::Error("MatchMaking: no token after " + std::to_string(Attempts) + " attempts");
    _backFillSuccess = false;
}

Engine::Routine MatchMaking::GetMatchPropBySession()
{
    const HttpRequest request = Bearer("GET", _sessionStoreUrl + "/" + _hostingUuid);
    for (int32_t attempt = 0; attempt < Attempts; ++attempt)
    {
        if (attempt > 0)
            co_await Engine::WaitForSeconds(AttemptPause);
        const std::shared_ptr<TryState> state = Send(request);
        co_await Engine::WaitUntil(&TryState::IsDone, state);
        if (!state->response.Is2xx())
            continue;
        // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
        // tested next, and does not throw out of the coroutine.
        const nlohmann::json json = nlohmann::json::parse(state->response.body, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("MatchProperties"))
            continue;
        std::optional<Wobbly::MatchProperties> props =
            Wobbly::MatchProperties::FromJson(json["MatchProperties"]);
        if (!props)
            continue;
        _backFillmatchProp = std::move(props);
        if (GameModeController* mode = Mode(); mode != nullptr && _backFillmatchProp->TicketIdPlayerIdsMap)
            mode->UpdateMatchedInfo(*_backFillmatchProp->TicketIdPlayerIdsMap);
        co_return;
    }
    Engine::Log::Error("MatchMaking: no match properties from the session store after " +
                       std::to_string(Attempts) + " attempts");
    _backFillSuccess = false;
}

Attributes MatchMaking::CurrentAttributes() const
{
    Attributes attributes;
    if (const GameModeController* mode = Mode())
    {
        attributes.level = mode->SceneId;
        attributes.basisPoint = mode->BasisPoint;
        attributes.sequentWins = mode->SequentWins;
        // The attributes are sent as doubles; GameMode::Relax, for instance, goes out as 1.0.
        attributes.gameMode = static_cast<double>(static_cast<int32_t>(mode->GameMode));
        attributes.version = mode->Version;
    }
    return attributes;
}

// The attributes are read from the mode at the time of the call, while the configuration is the
// caller's. An update thus sends the current level and basis point with the configuration last
// read from an approval.
BackfillTicketBody MatchMaking::Body(const ThornwickBackfillTicketConfig& config) const
{
    BackfillTicketBody body;
    body.connection = _connection;
    const Attributes a = CurrentAttributes();
    body.attributes = {{"level", a.level},
                       {"basisPoint", a.basisPoint},
                       {"sequentWins", a.sequentWins},
                       {"gameMode", a.gameMode},
                       {"version", a.version}};
    // The configuration travels as the bytes of its own JSON text inside a property, not as a
    // nested object.
    const std::string text = config.ToJson();
    body.properties.emplace_back(BackfillTicketConfigPropertyName,
                                 std::vector<uint8_t>(text.begin(), text.end()));
    return body;
}

void MatchMaking::StartPollBackFill(int32_t playerNeed, std::function<void(bool success)> callback)
{
    StartRoutine(BackFillJob(playerNeed, std::move(callback)));
}

// Keeps one ticket from creation to deletion. The callback runs at either end: with false when no
// ticket could be created, otherwise with _backFillSuccess after the polling has stopped.
Engine::Routine MatchMaking::BackFillJob(int32_t playerNeed, std::function<void(bool success)> callback)
{
    _backFillSuccess = true;
    const int32_t placed = _enableSessionStore && _backFillmatchProp ? _backFillmatchProp->PlayersCount : 0;
    ThornwickBackfillTicketConfig config;
    // Players already placed by the session are taken off: 6 needed with 4 placed asks for 2, and
    // with 9 placed max gives 0 instead of -3.
    config.PlayersNeeded = std::max(playerNeed - placed, 0);
    config.HasThreePlayersTicket = _backFillmatchProp && _backFillmatchProp->HasThreePlayersTicket;
    if (_enableSessionStore && _backFillmatchProp)
    {
        config.Region = _backFillmatchProp->Region;
        config.SequentWinsQueueTimeout = _backFillmatchProp->SequentWinsQueueTimeout;
        config.MinBasisPoint = _backFillmatchProp->MinBasisPoint;
        config.MaxBasisPoint = _backFillmatchProp->MaxBasisPoint;
    }
    // Built once, so repeated attempts post the same body, with the attributes as they stood
    // before the first.
    const HttpRequest create = Bearer("POST", _mmBackFillUrl, Body(config).ToJson());
    // The loop ends as soon as a ticket is held, so one left from an earlier backfill would skip
    // the creation.
    _backFillTicket.reset();
    for (int32_t attempt = 0; attempt < Attempts && !_backFillTicket; ++attempt)
    {
        if (attempt > 0)
            co_await Engine::WaitForSeconds(AttemptPause);
        const std::shared_ptr<TryState> state = Send(create);
        co_await Engine::WaitUntil(&TryState::IsDone, state);
        if (state->response.Is2xx())
            _backFillTicket = CreateBackfillTicketResponseBody::Parse(state->response.body);
    }
    if (!_backFillTicket)
    {
        Engine::Log::Error("MatchMaking: no backfill ticket after " + std::to_string(Attempts) + " attempts");
        _backFillSuccess = false;
        if (callback)
            callback(false);
        co_return;
    }
    const std::string ticketUrl = _mmBackFillUrl + "/" + _backFillTicket->id;
    // From here until the deletion attempts are over, OnApplicationQuit takes care of deleting the
    // ticket.
    _ticketOpen = true;
    // The flag is read once a round, so a stop takes effect after the current round and its pause.
    // A stop before the first round skips the polling altogether.
    while (!_isBackFillStoped)
    {
        HttpRequest approve = Bearer("POST", ticketUrl + "/approvals");
        // The transport's own default bound: approvals are asked once a second anyway.
        approve.timeoutSeconds = 0.0;
        const std::shared_ptr<TryState> approvals = Send(std::move(approve));
        co_await Engine::WaitUntil(&TryState::IsDone, approvals);
        if (approvals->response.Is2xx())
            _assignedTickets = Wobbly::TicketRollResponse::Parse(approvals->response.body);
        if (_assignedTickets && _assignedTickets->properties.thornwickbackfillticketconfig)
        {
            // Read into a local first, so a property that cannot be read leaves the last good
            // configuration, and its PlayersNeeded, in place.
            if (std::optional<ThornwickBackfillTicketConfig> read =
                    ThornwickBackfillTicketConfig::FromProperty(
                        *_assignedTickets->properties.thornwickbackfillticketconfig))
            {
                _backfillTicketConfig = std::move(read);
                if (GameModeController* mode = Mode();
                    mode != nullptr && _backfillTicketConfig->TicketIdPlayerIdsMap)
                    mode->UpdateMatchedInfo(*_backfillTicketConfig->TicketIdPlayerIdsMap);
            }
        }
        // Asked for again in each round: the job was suspended in between, and a pointer kept
        // across a wait might no longer be the current controller.
        GameModeController* mode = Mode();
        // Comes before UserLeaveCount is read, so the test below sees whatever the tidying
        // changed.
        if (mode != nullptr)
            mode->TidyMatchedUids();
        if (mode != nullptr && mode->UserLeaveCount >= 1 && _assignedTickets && _backfillTicketConfig)
        {
            // Taken out of the counter before the waits below. Players who leave during the update
            // are then counted from 0 and not lost, and a failed update adds its share back with
            // += instead of overwriting theirs.
            const int32_t missing = mode->UserLeaveCount;
            mode->UserLeaveCount = 0;
            // With 3 still needed and 2 missing, the update asks for 5.
            _backfillTicketConfig->PlayersNeeded += missing;
            _backfillTicketConfig->TicketIdPlayerIdsMap.reset();
            _backfillTicketConfig->HasThreePlayersTicket = mode->HasThreePlayersTicketNow();
            BackfillTicketBody body = Body(*_backfillTicketConfig);
            // The id, creation time, record version and connection go back as the service gave
            // them; this connection replaces the one Body filled in.
            body.id = _backFillTicket->id;
            body.created = _assignedTickets->created;
            body.recordVersion = _assignedTickets->recordVersion;
            body.connection = _assignedTickets->connection;
            const HttpRequest update = Bearer("PUT", ticketUrl, body.ToJson());
            bool updated = false;
            for (int32_t attempt = 0; attempt < Attempts && !updated; ++attempt)
            {
                if (attempt > 0)
                    co_await Engine::WaitForSeconds(AttemptPause);
                const std::shared_ptr<TryState> state = Send(update);
                co_await Engine::WaitUntil(&TryState::IsDone, state);
                updated = state->response.Is2xx();
            }
            if (!updated)
            {
                Engine::Log::Error("MatchMaking: the backfill ticket update gave up; " +
                                   std::to_string(missing) + " missing player(s) stay counted");
                if (GameModeController* now = Mode())
                    now->UserLeaveCount += missing;
                // Nothing later in this job raises it again. Even if a later update goes through,
                // the job skips the DELETE and reports false.
                _backFillSuccess = false;
            }
        }
        co_await Engine::WaitForSeconds(PollPause);
    }
    if (_backFillSuccess)
    {
        const HttpRequest remove = Bearer("DELETE", ticketUrl);
        // Whether the DELETE succeeds does not touch _backFillSuccess, so the callback's value
        // tells of the updates and not of the removal.
        bool deleted = false;
        for (int32_t attempt = 0; attempt < Attempts && !deleted; ++attempt)
        {
            if (attempt > 0)
                co_await Engine::WaitForSeconds(AttemptPause);
            const std::shared_ptr<TryState> state = Send(remove);
            co_await Engine::WaitUntil(&TryState::IsDone, state);
            deleted = state->response.Is2xx();
        }
    }
    // Lowered only after the last attempt, so a quit in the middle of them still sends its own
    // DELETE.
    _ticketOpen = false;
    if (callback)
        callback(_backFillSuccess);
}

// Sends directly and waits for nothing, since no routine is needed to take the answer. The ticket
// counts as closed before the request goes out, so a second call sends nothing.
void MatchMaking::OnApplicationQuit()
{
    _isBackFillStoped = true;
    if (!_ticketOpen || !_backFillTicket)
        return;
    _ticketOpen = false;
    // One attempt; the process stop lets it end within its time-out.
    HttpClient::SendRequest(Bearer("DELETE", _mmBackFillUrl + "/" + _backFillTicket->id), {});
}

// The callback and the address are single members that the polling job reads, so call StopMatch
// before making a new request while one is still polling.
void MatchMaking::RequestMatch(const std::string& ticket, const std::string& token, const std::string& url,
                               std::function<void()> completeCallBack)
{
    _matchCompleted = std::move(completeCallBack);
    _mmTicketUrl = url;
    _startMatch = StartRoutine(PollTicket(ticket, token));
}

// Ends the polling without running the callback. Harmless when nothing is running.
void MatchMaking::StopMatch()
{
    if (_startMatch.IsRunning())
        StopRoutine(_startMatch);
    _startMatch = Engine::RoutineHandle();
}

// Takes its strings by value because the coroutine outlives the caller's arguments; references
// could dangle after the first wait.
Engine::Routine MatchMaking::PollTicket(std::string ticket, std::string token)
{
    _ticketRollResponse.reset();
    _backFillToken.reset();
    _backFillTicket.reset();
    _assignedTickets.reset();
    _backfillTicketConfig.reset();
    // There is no limit on attempts: a failed read waits PollPause and is repeated until the
    // ticket is assigned or StopMatch ends the routine.
    while (true)
    {
        HttpRequest request;
        request.method = "GET";
        request.url = _mmTicketUrl + "?id=" + AwsSignatureV4::UriEncode(ticket);
        request.headers = {{"Authorization", "Bearer " + token}};
        const std::shared_ptr<TryState> state = Send(std::move(request));
        co_await Engine::WaitUntil(&TryState::IsDone, state);
        if (state->response.Is2xx())
            _ticketRollResponse = Wobbly::TicketRollResponse::Parse(state->response.body);
        // An assignment counts only once both the connection and the match properties are filled
        // in; with just one of them the ticket is read again.
        if (_ticketRollResponse && _ticketRollResponse->assignment &&
            !_ticketRollResponse->assignment->connection.empty() &&
            !_ticketRollResponse->assignment->matchProperties.empty())
            break;
        co_await Engine::WaitForSeconds(PollPause);
    }
    // The members are cleared before the call, so the callback may itself start a RequestMatch
    // without having its new callback or handle wiped afterwards.
    std::function<void()> completed = std::move(_matchCompleted);
    _matchCompleted = nullptr;
    _startMatch = Engine::RoutineHandle();
    if (completed)
        completed();
}

} // namespace Wobbly
