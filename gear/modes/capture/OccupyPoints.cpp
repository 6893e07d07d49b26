/*
 * Turns the number of characters on a pad into enter and leave calls, and animates two rings
 * between them. The server half compares the count with `Numberofplayers` and sends; the handlers
 * flip `isEnter`, and the presentation tick then moves `timer` up or down and writes the resulting
 * share to both rings. The air ring's material value is read back on each tick and decides whether
 * filling or emptying goes on.
 */
#include "gear/modes/capture/OccupyPoints.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Material.h"
#include "engine/scene/SceneObject.h"
#include "gear/core/FloorGearLinks.h"

#include <algorithm>

namespace Wobbly
{

void OccupyPoints::InitGearClient()
{
    timer = 0.0f;
    WriteRings(0.0f);
    if (Engine::SceneObject* air = airSlideObj.Get())
        air->SetActive(false);
}

void OccupyPoints::CharacterEnter()
{
    // With 2 needed, the second and the third arrival both send; the handler only sets state, so a
    // repeat changes nothing.
    if (isServer() && static_cast<int32_t>(characters.size()) >= Numberofplayers)
    {
        // A dedicated server keeps the look; the synchronised fields stay the phones' own.
        if (isServerOnly())
            if (Engine::SceneObject* air = airSlideObj.Get())
                air->SetActive(true);
        FloorGear::ClientRpc(*this, "RpcPlayEnter");
    }
}

void OccupyPoints::CharacterExit()
{
    // With 0 needed the count cannot fall below the threshold, so no leave call is sent.
    if (isServer() && static_cast<int32_t>(characters.size()) < Numberofplayers)
    {
        if (isServerOnly())
            if (Engine::SceneObject* air = airSlideObj.Get())
                air->SetActive(false);
        FloorGear::ClientRpc(*this, "RpcPlayerExit");
    }
}

void OccupyPoints::RpcPlayEnter()
{
    if (Engine::SceneObject* air = airSlideObj.Get())
        air->SetActive(true);
    isEnter = true;
}

void OccupyPoints::RpcPlayerExit()
{
    if (Engine::SceneObject* air = airSlideObj.Get())
        air->SetActive(false);
    isEnter = false;
}

void OccupyPoints::WriteRings(float value)
{
    for (Engine::MeshRenderer* ring : {airSlide.Get(), groundSlide.Get()})
        if (ring != nullptr)
            if (auto material = ring->GetMaterial())
                material->SetFloat(kProgress, value);
}

float OccupyPoints::AirRing()
{
    // A missing ring or material reads as 0, the same as an empty ring.
    Engine::MeshRenderer* ring = airSlide.Get();
    auto material = ring != nullptr ? ring->GetMaterial() : nullptr;
    return material ? material->GetFloat(kProgress) : 0.0f;
}

void OccupyPoints::SetPrograss()
{
    // The clamp makes a full ring exactly 1.0, which the tick compares with ==. With no time set
    // the pad is full at once and nothing is divided by zero.
    progress = occupyTime > 0.0f ? std::clamp(timer / occupyTime, 0.0f, 1.0f) : 1.0f;
    WriteRings(progress);
}

void OccupyPoints::ResetSlide()
{
    WriteRings(0.0f);
}

void OccupyPoints::UpdateGearPresentation(float deltaTime)
{
    const float r = AirRing();
    if (isEnter)
    {
        if (r >= 0.0f && r < 1.0f)
        {
            timer += deltaTime;
            SetPrograss();
        }
        if (progress == 1.0f)
        {
            timer = 0.0f;
            ResetSlide();
        }
        return;
    }
    // Emptying ends when the clamp has written 0 to the ring.
    if (r > 0.0f && r < 1.0f)
    {
        timer -= deltaTime;
        SetPrograss();
    }
}

void OccupyPoints::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("airSlide", airSlide);
    f.Field("groundSlide", groundSlide);
    f.Field("airSlideObj", airSlideObj);
    f.Field("occupyTime", occupyTime);
    f.Field("Numberofplayers", Numberofplayers);
}

} // namespace Wobbly
