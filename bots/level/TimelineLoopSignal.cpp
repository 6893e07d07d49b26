/*
 * Reacts to named timeline signals: a receiver returns true for the one name it handles and false
 * for others. The actions are a jump in time, the destruction of the object, and a flag that the
 * frame update then follows.
 */
#include "bots/level/TimelineLoopSignal.h"

#include "engine/animation/TimelinePlayer.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Wobbly
{

void TimelineLoopSignal::Fields(Engine::FieldVisitor& f)
{
    f.Field("totalFrame", totalFrame);
    f.Field("loopStartFrame", loopStartFrame);
}

void TimelineLoopSignal::OnBegin()
{
    cg = GetSceneObject()->GetComponent<Engine::TimelinePlayer>();
}

bool TimelineLoopSignal::OnSignal(std::string_view signalName)
{
    if (signalName != "OnEnd")
        return false;
    OnEnd();
    return true;
}

// Turns a frame number into seconds: a 10 s timeline of 300 frames with loopStartFrame 60 goes to
// 10 / 300 * 60 = 2 s.
void TimelineLoopSignal::OnEnd()
{
    Engine::TimelinePlayer* player = cg.Get();
    // Written as a negation so that NaN is turned away along with zero and negative counts, before
    // the division.
    if (player == nullptr || !(totalFrame > 0.0f))
        return;
    player->SetTime(player->Duration() / static_cast<double>(totalFrame) *
                    static_cast<double>(loopStartFrame));
}

bool TimeLineEnd::OnSignal(std::string_view signalName)
{
    if (signalName != "OnEnd")
        return false;
    OnEnd();
    return true;
}

void TimeLineEnd::OnEnd()
{
    Engine::Object::Destroy(GetSceneObject());
}

void level14Timelinelook::Fields(Engine::FieldVisitor& f)
{
    f.Field("it", it);
}

bool level14Timelinelook::OnSignal(std::string_view signalName)
{
    if (signalName != "lookit")
        return false;
    lookit();
    return true;
}

void level14Timelinelook::OnFrame()
{
    if (!islooking)
        return;
    // If `it` is gone the object keeps its last facing.
    if (const Engine::SceneObject* target = it.Get())
        GetTransform()->LookAt(*target->GetTransform());
}

} // namespace Wobbly
