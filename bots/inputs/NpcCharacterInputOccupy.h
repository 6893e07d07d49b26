#pragma once
// The bot input of the capture-point levels. The capture points and their manager drive it through the
// capture gear's bot interface: a bot looking for a point (Find) that steps onto an unlit one holds it
// (Occupy), a bot sent wandering (RandomMove) heads for a point the manager drew. Holding a point, the
// bot goes for the first enemy recorded on it, else stays on the point's centre; it re-plans that on its
// slot of the bots' frame budget (every 4th frame) rather than every frame. Every write of Find sends the
// bot wandering instead half of the time. For its first 0.5 s the bot does nothing at all. Arrival is
// judged on the horizontal plane. Server only.
#include "bots/inputs/NpcCharacterInput.h"
#include "engine/scene/Ref.h"
#include "gear/modes/capture/Bulb.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "player/character/Player_AI.h"

namespace Wobbly
{

class NpcCharacterInputOccupy : public NpcCharacterInput, public IOccupyBotInput
{
public:
    static constexpr float TimerLimit = 0.5f;

    void Start() override;
    void OnFrame() override;
    void CheckArrival() override;

    // IOccupyBotInput
    OccupyState GetOccupyState() const override { return _occupyState; }
    // Find passes with probability 0.5; otherwise the bot wanders (RandomMove) and forgets its point.
    void SetOccupyState(OccupyState state) override;
    Bulb* GetBulb() const override { return bulb.Get(); }
    void SetBulb(Bulb* value) override { bulb = value; }
    float GetRandomMoveTimer() const override { return randomMoveTimer; }
    void SetRandomMoveTimer(float seconds) override { randomMoveTimer = seconds; }
    void ResetTarget(Engine::Vector3 position, bool usingOffset) override
    {
        NpcCharacterInput::ResetTarget(position, usingOffset);
    }

    // The capture step of one frame, after the start delay: forget the point (Find), or go for the point's
    // first enemy or centre (Occupy, on the bot's re-plan frames).
    void OccupyStep();
    float Timer() const { return _timer; }

    Engine::Ref<Bulb> bulb;
    // Seconds the bot has wandered toward a point; counted by the capture-point manager.
    float randomMoveTimer = 0.0f;

private:
    OccupyState _occupyState = OccupyState::Find;
    Engine::Ref<Player_AI> _player;
    float _timer = 0.0f;
};

} // namespace Wobbly
