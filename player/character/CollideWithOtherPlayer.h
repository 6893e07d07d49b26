#pragma once
// The bump sound of the local player's character against another character.
#include "engine/scene/Component.h"

namespace Wobbly
{

class Player;

class CollideWithOtherPlayer : public Engine::Component
{
public:
    Player* player = nullptr;

    void OnCreated() override;
    void OnContactEnter(const Engine::Contact& contact) override;
};

} // namespace Wobbly
