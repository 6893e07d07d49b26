#pragma once
// Game sounds by id. Gear, items, characters and the level flow play through here; the phone's sound
// service (SoundManager) registers itself as the output when it starts, a battle server makes none and
// nothing plays.
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine
{
class AudioSource;
class Transform;
} // namespace Engine

namespace Wobbly
{

enum class SoundType : int32_t
{
    None = 0,
    Run = 1,
    Attack = 2,
    FallAttack = 3,
    Hit_Gentle = 4,
    Backgound_Music = 5,
    Balloon = 6,
    Bomb_Explode = 7,
    Bombard = 8,
    Boomerang = 9,
    Born = 10,
    Cake = 11,
    Catapult_Throw = 12,
    Death = 13,
    Fall = 14,
    Jump = 15,
    Jump_Double = 16,
    Jump_Shout = 17,
    Prop = 18,
    Propeller = 19,
    Rocket_Fall = 20,
    Victory = 21,
    Victory_Stage = 22,
    Walk_Grass = 23,
    Walk_Sticky = 24,
    Walk_Water = 25,
    Walk_Ice = 26,
    Bgm_Play = 27,
    Button_Push = 28,
    Assault = 29,
    Bombard_Target = 30,
    Catapult_Charge = 31,
    CountDown = 32,
    Cylinder = 33,
    GhustFly = 34,
    showball = 35,
    GoldBall = 36,
    IceHockey_Collision = 37,
    IceHockey_Goal = 38,
    Salute = 39,
    Lightening_2 = 40,
    Lightening_4 = 41,
    Lightening_5 = 42,
    Lightening_8 = 43,
    LightUp = 44,
    OpenGate = 45,
    Pipeline = 46,
    PlayerTrapped = 47,
    Trap = 48,
    Hit_Brutal = 49,
    BananaPeel01 = 50,
    BananaPeel02 = 51,
    Bomb_Throw = 52,
    Hide = 53,
    IceCycle_Explode = 54,
    Invincible = 55,
    Refresh = 56,
    Rocket_Rise = 57,
    SeeThrough = 58,
    Sticky = 59,
    Wind = 60,
    Missile = 61,
    Thunderstorm = 62,
    Ink = 63,
    ElectricShock = 64,
    Frozen = 65,
    Collide = 2002,
    Die = 2003,
    Match_Success = 2006,
    Catch = 4021,
    Ghost = 4022,
    Ink_broken = 5019,
    ElectricShock_after = 5022,
    Run_dinosaur = 6001,
    Run_fish = 6002,
    Run_cloud = 6003,
    Run_duckling = 6004,
    Attack_dinosaur = 6005,
    Attack_fish = 6006,
    Attack_cloud = 6007,
    Attack_duckling = 6008,
    Death_dinosaur = 6009,
    Death_fish = 6010,
    Death_cloud = 6011,
    Death_duckling = 6012,
    Fall_dinosaur = 6013,
    Fall_fish = 6014,
    Fall_cloud = 6015,
    Fall_duckling = 6016,
    Jump_dinosaur = 6017,
    Jump_fish = 6018,
    Jump_cloud = 6019,
    Jump_duckling = 6021,
    Jump_Shout_dinosaur = 6022,
    Jump_Shout_fish = 6023,
    Jump_Shout_cloud = 6024,
    Jump_Shout_Double = 6025,
    Jump_Shout_duckling = 6026,
};

// Authored sound lists store these numbers.
static_assert(static_cast<int32_t>(SoundType::Run) == 1);
static_assert(static_cast<int32_t>(SoundType::Frozen) == 65);
static_assert(static_cast<int32_t>(SoundType::Jump_cloud) == 6019);
static_assert(static_cast<int32_t>(SoundType::Jump_duckling) == 6021);
static_assert(static_cast<int32_t>(SoundType::Jump_Shout_duckling) == 6026);
static_assert(static_cast<int32_t>(SoundType::Collide) == 2002 &&
              static_cast<int32_t>(SoundType::Die) == 2003 &&
              static_cast<int32_t>(SoundType::Match_Success) == 2006 &&
              static_cast<int32_t>(SoundType::Catch) == 4021 &&
              static_cast<int32_t>(SoundType::Ghost) == 4022 &&
              static_cast<int32_t>(SoundType::Ink_broken) == 5019 &&
              static_cast<int32_t>(SoundType::ElectricShock_after) == 5022);

class ISoundOutput
{
public:
    virtual ~ISoundOutput() = default;
    // `position` is null for a sound without a place; `follow` is null unless the sound follows it.
    // `name` is set for a sound named by text (a role's death sound) and `sound` is then None.
    // Returns the source that plays, or null.
    virtual Engine::AudioSource* Play(SoundType sound, std::string_view name, const Engine::Vector3* position,
                                      Engine::Transform* follow, std::function<void()> finished) = 0;
};

class GameSoundPlayer
{
public:
    // Each returns the source that plays, or null (no output, or nothing to play).
    static Engine::AudioSource* Play(SoundType sound, std::function<void()> finished = {});
    static void Play(SoundType sound, Engine::Vector3 position, std::function<void()> finished = {});
    static Engine::AudioSource* Play(SoundType sound, Engine::Transform* follow,
                                     std::function<void()> finished = {});
    static void PlayNamed(std::string_view name, Engine::Vector3 position);

    // The process's output (null: nothing plays).
    static ISoundOutput* Output();
    static void SetOutput(ISoundOutput* output);
};

} // namespace Wobbly
