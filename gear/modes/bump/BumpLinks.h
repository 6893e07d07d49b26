#pragma once
// What the bumper gear asks of the classes that lie above it (the bump and team bump level flows, the
// arena's bot aim points, the phone's analytics agent): small interfaces those classes implement when
// they land. The level flow is the current rule object (`CorvidGameFlowManager::instance`) asked for
// the interface; an aim point is a component of the points the generator creates. Tests install
// doubles. Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Wobbly
{

// The bump flow and the team bump flow. Server calls.
class IBumpFlow
{
public:
    virtual ~IBumpFlow() = default;
    // A wave that is not the level's last one ended; `wave` counts from 0.
    virtual void OnWaveEnd(int32_t wave) = 0;
    // True for the bump flow and flows derived from it; the team bump flow answers false.
    virtual bool IsBumpFlow() const = 0;

    // The current rule object when it is one of the bump flows, else null.
    static IBumpFlow* Current();
};

// A bot destination point of the arena, a component of the generator's aim-point template.
class IBumpAimPoint
{
public:
    virtual ~IBumpAimPoint() = default;
    virtual void SetCanUse(bool canUse) = 0;
    virtual void SetScore(int32_t score) = 0;
};

// One named parameter of an analytics event.
struct AnalyticsParam
{
    std::string_view key;
    std::string value;
};

// The phone's analytics events of this gear family. The default does nothing (the battle server and
// every process until the phone's analytics agent installs itself).
class IBumpAnalytics
{
public:
    // A human player touching a bull: at first contact and about once a second while it lasts.
    static constexpr const char* kBullContactEvent = "100.0.0.0.13703";

    virtual ~IBumpAnalytics() = default;
    virtual void Send(std::string_view eventId, std::span<const AnalyticsParam> parameters) = 0;
    // The battle's id as the phone knows it; 0 when unknown.
    virtual uint64_t BattleId() const = 0;

    // Never null: the installed agent or the default.
    static IBumpAnalytics& Current();
    // Null restores the default.
    static void Install(IBumpAnalytics* analytics);
};

} // namespace Wobbly
