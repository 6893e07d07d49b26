#pragma once
// Game sounds by id. Gear, items, characters and the level flow play through here; the phone's audio
// manager registers itself as the output, a battle server registers none and nothing plays.
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine
{
class Transform;
}

namespace Wobbly
{

enum class SoundType : int32_t
{
    None = 0,
    Bomb_Explode = 7,
    Bombard = 8,
    Boomerang = 9,
    Cake = 11,
    Catapult_Throw = 12,
    Prop = 18,
    Rocket_Fall = 20,
    Victory = 21,
    Button_Push = 28,
    Assault = 29,
    Catapult_Charge = 31,
    showball = 35,
    GoldBall = 36,
    IceHockey_Collision = 37,
    LightUp = 44,
    OpenGate = 45,
    Pipeline = 46,
    Trap = 48,
    Hit_Brutal = 49,
    BananaPeel01 = 50,
    BananaPeel02 = 51,
    Bomb_Throw = 52,
    Hide = 53,
    Invincible = 55,
    Refresh = 56,
    Rocket_Rise = 57,
    SeeThrough = 58,
    Sticky = 59,
    Wind = 60,
    Missile = 61,
    Collide = 2002,
};

class ISoundOutput
{
public:
    virtual ~ISoundOutput() = default;
    // `position` is null for a sound without a place; `follow` is null unless the sound follows it.
    // `name` is set for a sound named by text (a role's death sound) and `sound` is then None.
    virtual void Play(SoundType sound, std::string_view name, const Engine::Vector3* position,
                      Engine::Transform* follow, std::function<void()> finished) = 0;
};

class GameSoundPlayer
{
public:
    static void Play(SoundType sound);
    static void Play(SoundType sound, Engine::Vector3 position, std::function<void()> finished = {});
    static void Play(SoundType sound, Engine::Transform* follow, std::function<void()> finished = {});
    static void PlayNamed(std::string_view name, Engine::Vector3 position);

    // The process's output (null: nothing plays).
    static ISoundOutput* Output();
    static void SetOutput(ISoundOutput* output);
};

} // namespace Wobbly
