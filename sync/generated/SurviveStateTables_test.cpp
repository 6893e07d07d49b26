// The survive gear's synchronised fields travel in their packed state, after their own fields the
// base's two.
#include "sync/generated/Pack_Hotstage.h"
#include "sync/generated/Pack_Level09_ForwardDoor.h"
#include "sync/generated/Pack_Monster.h"
#include "sync/generated/Pack_MonsterLevel31.h"
#include "sync/generated/StatePackers.h"

#include "gear/core/GearTestSupport.h"
#include "gear/modes/survive/ObstacleSpawners.h"
#include "net/objects/sync/PackRoundTrip.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using namespace Corvid::Network;

using Corvid::Network::Testing::PackRoundTrip;

// Every value set here should come back from the copy, which starts as a default object.
// PackRoundTrip writes the first object and reads the result into the second, so a field missing
// from the table would leave the copy at its default.
TEST(SurviveStateTables, TheStagesSidesAndTheMonstersSpeedReachThePhone)
{
    Hotstage stage;
    stage.inverseSide = true;
    stage.forceInverseSide = 1;
    stage.forceStageLevel = 2;
    stage.liveTime = 3.0f;
    Hotstage stageCopy;
    PackRoundTrip(stage, stageCopy);
    EXPECT_TRUE(stageCopy.inverseSide);
    EXPECT_EQ(stageCopy.forceInverseSide, 1);
    EXPECT_EQ(stageCopy.forceStageLevel, 2);
    EXPECT_EQ(stageCopy.liveTime, 3.0f);
    // Three fields of its own (inverseSide, forceInverseSide, forceStageLevel) plus the base's
    // two.
    EXPECT_EQ(Packer<Hotstage>::FieldCount, 5);

    // Both monster types declare their own speed in the table, so each gets a round trip. 4.5 and
    // 2.5 are exact in binary, which lets the comparison be exact.
    for (const bool level31 : {false, true})
    {
        if (level31)
        {
            MonsterLevel31 monster;
            monster.speed = 4.5f;
            MonsterLevel31 copy;
            PackRoundTrip(monster, copy);
            EXPECT_EQ(copy.speed, 4.5f);
        }
        else
        {
            Monster monster;
            monster.speed = 2.5f;
            Monster copy;
            PackRoundTrip(monster, copy);
            EXPECT_EQ(copy.speed, 2.5f);
        }
    }

    // The checks below look types up in the database by typeid, so registration has to run first;
    // a null result means "no record" only after it.
    RegisterStatePackers();
    // A bool takes 1 bit, an int or float 32. The door has just the base's bool and float: 1 + 32
    // = 33. A monster adds its speed: 33 + 32 = 65. The stage adds a bool and two ints: 33 + 1 +
    // 64 = 98.
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(Hotstage))->maxBits, 98);
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(Monster))->maxBits, 65);
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(MonsterLevel31))->maxBits, 65);
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(Level09_ForwardDoor))->maxBits, 33);
    // No record: the obstacle spawners (nothing of theirs is packed state) and the monsters' shared base.
    for (const std::type_index type :
         {std::type_index(typeid(ObstacleDevelop)), std::type_index(typeid(_Obstacle)),
          std::type_index(typeid(ChasingMonster))})
        EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(type), nullptr) << type.name();
}

} // namespace
} // namespace Wobbly::Testing
