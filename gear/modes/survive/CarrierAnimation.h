#pragma once
// The movement animation of an obstacle carrier: at creation it gives the animator on the carrier the
// controller its template names and poses the carrier at the clip's start, before a block is put in.
// The clip's curves take the carrier along the course and its events reach AnimEvents (fast and slow
// speed, and the end that removes the carrier). The animator runs in the physics step, so a block's
// body travels with the carrier step by step. Only the server plays it: phones see the carrier through
// its transform sync, and a phone's removal at the clip's end would only be refused.
#include "engine/scene/Component.h"

#include <string>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class CarrierAnimation : public Engine::Component
{
public:
    void OnCreated() override;
    void Fields(Engine::FieldVisitor& f);

    // Address of the animator controller (level data).
    std::string controller;
};

} // namespace Wobbly
