// The registry after start-up: one record per served class, row for row as the classes' tables give
// them (field kinds in mask order, bit budget), every field a State field with key rate 5.
#include "sync/generated/StatePackers.h"

#include "sync/generated/Pack_AcceleratorBox.h"
#include "sync/generated/Pack_BalanceCube.h"
#include "sync/generated/Pack_BananaPeel.h"
#include "sync/generated/Pack_Bomb.h"
#include "sync/generated/Pack_BombChange.h"
#include "sync/generated/Pack_BoomArea.h"
#include "sync/generated/Pack_Boomerang.h"
#include "sync/generated/Pack_BrokenFloor.h"
#include "sync/generated/Pack_Bumpper.h"
#include "sync/generated/Pack_CameraTargetRadiusCheck.h"
#include "sync/generated/Pack_CameraTargetRadiusInside.h"
#include "sync/generated/Pack_CameraTargetRadiusOutside.h"
#include "sync/generated/Pack_Cannon.h"
#include "sync/generated/Pack_CannonBullet.h"
#include "sync/generated/Pack_Catapult.h"
#include "sync/generated/Pack_CorvidGearBase.h"
#include "sync/generated/Pack_Cup.h"
#include "sync/generated/Pack_Dash2.h"
#include "sync/generated/Pack_Ejector.h"
#include "sync/generated/Pack_ElasticBehaviour.h"
#include "sync/generated/Pack_ElectricStone.h"
#include "sync/generated/Pack_Gate_TwoWay.h"
#include "sync/generated/Pack_Hotstage.h"
#include "sync/generated/Pack_Ice.h"
#include "sync/generated/Pack_IceCycle.h"
#include "sync/generated/Pack_IceMaker.h"
#include "sync/generated/Pack_IceObject.h"
#include "sync/generated/Pack_IceObstacle.h"
#include "sync/generated/Pack_IceSurface.h"
#include "sync/generated/Pack_InkBottle.h"
#include "sync/generated/Pack_InkBottleArea.h"
#include "sync/generated/Pack_ItemBox.h"
#include "sync/generated/Pack_ItemBoxAddManager.h"
#include "sync/generated/Pack_ItemBoxAssigned.h"
#include "sync/generated/Pack_ItemBoxManager.h"
#include "sync/generated/Pack_ItemObjectBase.h"
#include "sync/generated/Pack_LaserCannonBullet.h"
#include "sync/generated/Pack_Level09_ForwardDoor.h"
#include "sync/generated/Pack_Magnet.h"
#include "sync/generated/Pack_Monster.h"
#include "sync/generated/Pack_MonsterLevel31.h"
#include "sync/generated/Pack_MoveableBorder.h"
#include "sync/generated/Pack_MoveableBorderForStatue.h"
#include "sync/generated/Pack_MoveableBorderPlain.h"
#include "sync/generated/Pack_MovingPlatform.h"
#include "sync/generated/Pack_OccupyGearBase.h"
#include "sync/generated/Pack_OccupyPoints.h"
#include "sync/generated/Pack_Pearl.h"
#include "sync/generated/Pack_PearlBucket.h"
#include "sync/generated/Pack_Pearllevel10.h"
#include "sync/generated/Pack_Pearltree.h"
#include "sync/generated/Pack_Planet.h"
#include "sync/generated/Pack_Point_warningQuad.h"
#include "sync/generated/Pack_RandomDoor.h"
#include "sync/generated/Pack_RollConveyorBelt.h"
#include "sync/generated/Pack_RollingHammer.h"
#include "sync/generated/Pack_RotatingSwitchDoor.h"
#include "sync/generated/Pack_RotationPointer.h"
#include "sync/generated/Pack_RythmedDoor.h"
#include "sync/generated/Pack_SameFrequency.h"
#include "sync/generated/Pack_ScoringArea.h"
#include "sync/generated/Pack_ScrollWheel.h"
#include "sync/generated/Pack_SeesawGear.h"
#include "sync/generated/Pack_SimulatedTrajectory.h"
#include "sync/generated/Pack_SingleWayDoor.h"
#include "sync/generated/Pack_Smoke.h"
#include "sync/generated/Pack_SnowBall.h"
#include "sync/generated/Pack_SpeedBallBox.h"
#include "sync/generated/Pack_SpeedBallEmitter.h"
#include "sync/generated/Pack_SpeedBallGate.h"
#include "sync/generated/Pack_SpeedBallGateCmd.h"
#include "sync/generated/Pack_SpeedBump.h"
#include "sync/generated/Pack_SpinningWheelArea.h"
#include "sync/generated/Pack_SpinningWheelAreaForMutipleTrigger.h"
#include "sync/generated/Pack_SpinningWheelRing.h"
#include "sync/generated/Pack_StageSelector.h"
#include "sync/generated/Pack_Sticky.h"
#include "sync/generated/Pack_SwitchDoor.h"
#include "sync/generated/Pack_SwitchDoorByScale.h"
#include "sync/generated/Pack_SwitchDoorFast.h"
#include "sync/generated/Pack_SwitchDoorFastOriginal.h"
#include "sync/generated/Pack_SwitchDoorStartBorder.h"
#include "sync/generated/Pack_ThunderBall.h"
#include "sync/generated/Pack_ThunderCloud.h"
#include "sync/generated/Pack_TrainMove.h"
#include "sync/generated/Pack_Trap_Rectangle.h"
#include "sync/generated/Pack_Trap_SectorMask.h"
#include "sync/generated/Pack_UnLtdBomb.h"
#include "sync/generated/Pack_UnLtdBoomArea.h"
#include "sync/generated/Pack_Wind.h"
#include "sync/generated/Pack_WoodLogSpawner.h"
#include "sync/generated/Pack__AirItemBox.h"
#include "sync/generated/Pack__Cannon.h"
#include "sync/generated/Pack__DuckCannon.h"
#include "sync/generated/Pack__ItemBox.h"
#include "sync/generated/Pack__SpinningCrossManual.h"

#include "gear/core/BreakableObstacle.h"
#include "gear/core/BrokenDoor.h"
#include "gear/core/BrokenFloorManager.h"
#include "gear/core/DoorSwitch.h"
#include "gear/core/InitiationDoorOpen.h"
#include "gear/core/SimpleButton.h"
#include "gear/core/TrapDoors.h"
#include "gear/hazards/SimplePlatforms.h"
#include "gear/modes/bump/MinatairBumpper.h"
#include "gear/modes/capture/Bulb.h"
#include "gear/modes/party/DuckGate.h"
#include "gear/modes/party/WoodenMan.h"
#include "gear/modes/survive/ObstacleSpawners.h"
#include "items/ItemSpawner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>

namespace Wobbly
{
namespace
{

using namespace Corvid::Network;

// Maps a field's value type to the one-letter code that the row strings are written in. The match
// is on the exact type, so an enum, an unsigned or a 64-bit integer does not count as 'i'.
template <class T> char KindOf()
{
    // The chain ends in '?' instead of failing to compile: a table that gains a field of another
    // type still builds, and its row then fails on the kinds comparison, since no expected string
    // contains '?'.
    if constexpr (std::is_same_v<T, bool>)
        return 'b';
    else if constexpr (std::is_same_v<T, int32_t>)
        return 'i';
    else if constexpr (std::is_same_v<T, float>)
        return 'f';
    else if constexpr (std::is_same_v<T, Engine::Vector3>)
        return 'v';
    else if constexpr (std::is_same_v<T, Engine::Quaternion>)
        return 'q';
    else
        return '?';
}

// One line of the expected registry, joining two sources: what the class's own field table yields
// at compile time (kinds, stateEvery5th, bitCounts, frame) and what the test states by hand
// (expectedKinds, maxBits). The registered record is later held against both, so a change of a
// table shows up even when table and record still agree with each other.
struct Served
{
    // Used only to label failures through the trace; the lookup goes by type.
    const char* name;
    std::type_index type;
    // Points at a typeid result, which lives as long as the program, so rows can be copied freely.
    const std::type_info* frame;
    std::string kinds; // what the table declares
    std::string expectedKinds;
    int32_t maxBits;
    // Starts true and is and-ed with each field, so a single deviating field turns it false for
    // the whole row.
    bool stateEvery5th;
    // The declared bit count of each field in table order, each followed by a space, so that "1 32
    // " and "13 2 " stay different.
    std::string bitCounts;
};

// Builds the row of X from its resolved field table. X needs its Pack header included above,
// because Packer<X> and PackFrameOf<X> are both used here; the two literals are the hand-written
// expectation and are not derived from the table.
template <class X> Served Row(const char* name, const char* kinds, int32_t maxBits)
{
    // All members are given at once because type_index has no default constructor. The empty kinds
    // and bitCounts and the true flag are the starting values that the folds below accumulate
    // into.
    Served row{name, typeid(X), &typeid(PackFrameOf<X>), "", kinds, maxBits, true, ""};
    // Unpacks the table into one call with a parameter per field. The comma folds run left to
    // right, so kinds and bitCounts come out in table order, which is the order the strings in the
    // rows rely on. The fields arrive as const references, hence the remove_cvref_t before
    // ValueType can be named. For a table of float, bool, float the result is "fbf" and "32 1 32
    // ".
    std::apply(
        [&](const auto&... f)
        {
            ((row.kinds += KindOf<typename std::remove_cvref_t<decltype(f)>::ValueType>()), ...);
            ((row.stateEvery5th &=
              f.attribute.syncAs == SyncAs::State && f.attribute.keyRate == KeyRate::Every5th),
             ...);
            ((row.bitCounts += std::to_string(f.attribute.bitCount) + " "), ...);
        },
        Packer<X>::Resolved);
    return row;
}

// The bit counts a table has when no field overrides its default, spelled the way Row collects
// them: "ibf" gives "32 1 32 " and "qbf" gives "0 1 32 ".
std::string DefaultBitCounts(const std::string& kinds)
{
    std::string s;
    // These are the per-field attribute values, not the field's share of the budget: a vector is
    // listed as 32 yet takes 96 bits of maxBits, and a quaternion is listed as 0 yet takes 2048.
    for (char k : kinds)
        s += k == 'b' ? "1 " : k == 'q' ? "0 " : "32 ";
    return s;
}

// Checks the registry from three sides: a repeated registration adds nothing, each row's record
// matches its table and its literals, and the rows name distinct classes.
TEST(StatePackers, EveryLandedServedClassHasItsRecord)
{
    // Registration fills a process-wide database, so each test calls it for itself and can run
    // alone or in any order. The count is compared between two calls rather than with a fixed
    // number, which holds even if an earlier test has already registered everything.
    RegisterStatePackers();
    const int32_t count = PackObjectDatabase::Count();
    RegisterStatePackers();
    EXPECT_EQ(PackObjectDatabase::Count(), count) << "registration is idempotent";

    // The budget is the sum over the kinds: b 1, i and f 32, v 96, q 2048. So "bf" is 1 + 32 = 33,
    // "biibf" is 1 + 32 + 32 + 1 + 32 = 98, "vbf" is 96 + 1 + 32 = 129 and "qbf" is 2048 + 1 + 32
    // = 2081. The order of the letters matters, since it is compared as a string; the order of the
    // rows does not.
    const Served rows[] = {
        Row<Wobbly::CorvidGearBase>("CorvidGearBase", "bf", 33),
        Row<Wobbly::BoomArea>("BoomArea", "fbf", 65),
        Row<Wobbly::IceObject>("IceObject", "fbf", 65),
        Row<Wobbly::Monster>("Monster", "fbf", 65),
        Row<Wobbly::MonsterLevel31>("MonsterLevel31", "fbf", 65),
        Row<Wobbly::_Cannon>("_Cannon", "ibf", 65),
        Row<Wobbly::_DuckCannon>("_DuckCannon", "ibf", 65),
        Row<Wobbly::WoodLogSpawner>("WoodLogSpawner", "bbf", 34),
        Row<Wobbly::SingleWayDoor>("SingleWayDoor", "bbf", 34),
        Row<Wobbly::Pearl>("Pearl", "bbf", 34),
        Row<Wobbly::IceObstacle>("IceObstacle", "vbf", 129),
        Row<Wobbly::Hotstage>("Hotstage", "biibf", 98),
        Row<Wobbly::OccupyPoints>("OccupyPoints", "fbfbf", 98),
        Row<Wobbly::BrokenFloor>("BrokenFloor", "bf", 33),
        Row<Wobbly::CameraTargetRadiusCheck>("CameraTargetRadiusCheck", "bf", 33),
        Row<Wobbly::Gate_TwoWay>("Gate_TwoWay", "bf", 33),
        Row<Wobbly::RandomDoor>("RandomDoor", "bf", 33),
        Row<Wobbly::RythmedDoor>("RythmedDoor", "bf", 33),
        Row<Wobbly::Trap_SectorMask>("Trap_SectorMask", "bf", 33),
        Row<Wobbly::AcceleratorBox>("AcceleratorBox", "bf", 33),
        Row<Wobbly::BalanceCube>("BalanceCube", "bf", 33),
        Row<Wobbly::Cannon>("Cannon", "bf", 33),
        Row<Wobbly::CannonBullet>("CannonBullet", "bf", 33),
        Row<Wobbly::Catapult>("Catapult", "bf", 33),
        Row<Wobbly::Ejector>("Ejector", "bf", 33),
        Row<Wobbly::ElasticBehaviour>("ElasticBehaviour", "bf", 33),
        Row<Wobbly::ElectricStone>("ElectricStone", "bf", 33),
        Row<Wobbly::Ice>("Ice", "bf", 33),
        Row<Wobbly::IceMaker>("IceMaker", "bf", 33),
        Row<Wobbly::MovingPlatform>("MovingPlatform", "bf", 33),
        Row<Wobbly::Planet>("Planet", "bf", 33),
        Row<Wobbly::Point_warningQuad>("Point_warningQuad", "bf", 33),
        Row<Wobbly::RollConveyorBelt>("RollConveyorBelt", "bf", 33),
        Row<Wobbly::RollingHammer>("RollingHammer", "bf", 33),
        Row<Wobbly::SeesawGear>("SeesawGear", "bf", 33),
        Row<Wobbly::SimulatedTrajectory>("SimulatedTrajectory", "bf", 33),
        Row<Wobbly::SpeedBump>("SpeedBump", "bf", 33),
        Row<Wobbly::SpinningWheelRing>("SpinningWheelRing", "bf", 33),
        Row<Wobbly::UnLtdBoomArea>("UnLtdBoomArea", "bf", 33),
        Row<Wobbly::Bumpper>("Bumpper", "bf", 33),
        Row<Wobbly::Cup>("Cup", "bf", 33),
        Row<Wobbly::Level09_ForwardDoor>("Level09_ForwardDoor", "bf", 33),
        Row<Wobbly::OccupyGearBase>("OccupyGearBase", "bf", 33),
        Row<Wobbly::PearlBucket>("PearlBucket", "bf", 33),
        Row<Wobbly::Pearllevel10>("Pearllevel10", "bf", 33),
        Row<Wobbly::Pearltree>("Pearltree", "bf", 33),
        Row<Wobbly::ScoringArea>("ScoringArea", "bf", 33),
        Row<Wobbly::SnowBall>("SnowBall", "bf", 33),
        Row<Wobbly::SpeedBallBox>("SpeedBallBox", "bf", 33),
        Row<Wobbly::SpeedBallEmitter>("SpeedBallEmitter", "bf", 33),
        Row<Wobbly::SpeedBallGate>("SpeedBallGate", "bf", 33),
        Row<Wobbly::SpeedBallGateCmd>("SpeedBallGateCmd", "bf", 33),
        Row<Wobbly::ItemObjectBase>("ItemObjectBase", "bf", 33),
        Row<Wobbly::BananaPeel>("BananaPeel", "bf", 33),
        Row<Wobbly::Bomb>("Bomb", "bf", 33),
        Row<Wobbly::Boomerang>("Boomerang", "bf", 33),
        Row<Wobbly::IceCycle>("IceCycle", "bf", 33),
        Row<Wobbly::InkBottle>("InkBottle", "bf", 33),
        Row<Wobbly::InkBottleArea>("InkBottleArea", "bf", 33),
        Row<Wobbly::LaserCannonBullet>("LaserCannonBullet", "bf", 33),
        Row<Wobbly::Smoke>("Smoke", "bf", 33),
        Row<Wobbly::Sticky>("Sticky", "bf", 33),
        Row<Wobbly::ThunderCloud>("ThunderCloud", "bf", 33),
        Row<Wobbly::UnLtdBomb>("UnLtdBomb", "bf", 33),
        Row<Wobbly::Wind>("Wind", "bf", 33),
        Row<Wobbly::Magnet>("Magnet", "fibf", 97),
        Row<Wobbly::ThunderBall>("ThunderBall", "fbf", 65),
        Row<Wobbly::Dash2>("Dash2", "vv", 192),
        Row<Wobbly::BombChange>("BombChange", "bbf", 34),
        Row<Wobbly::ItemBox>("ItemBox", "bbf", 34),
        Row<Wobbly::ItemBoxAssigned>("ItemBoxAssigned", "bf", 33),
        Row<Wobbly::ItemBoxManager>("ItemBoxManager", "fbf", 65),
        Row<Wobbly::ItemBoxAddManager>("ItemBoxAddManager", "fbf", 65),
        Row<Wobbly::_ItemBox>("_ItemBox", "bbf", 34),
        Row<Wobbly::_AirItemBox>("_AirItemBox", "bbf", 34),
        Row<Wobbly::CameraTargetRadiusInside>("CameraTargetRadiusInside", "bf", 33),
        Row<Wobbly::CameraTargetRadiusOutside>("CameraTargetRadiusOutside", "bf", 33),
        Row<Wobbly::RotatingSwitchDoor>("RotatingSwitchDoor", "qbf", 2081),
        Row<Wobbly::StageSelector>("StageSelector", "ibf", 65),
        Row<Wobbly::SwitchDoor>("SwitchDoor", "vbf", 129),
        Row<Wobbly::SwitchDoorByScale>("SwitchDoorByScale", "vbf", 129),
        Row<Wobbly::SwitchDoorFast>("SwitchDoorFast", "bf", 33),
        Row<Wobbly::SwitchDoorFastOriginal>("SwitchDoorFastOriginal", "vbf", 129),
        Row<Wobbly::SwitchDoorStartBorder>("SwitchDoorStartBorder", "bf", 33),
        Row<Wobbly::Trap_Rectangle>("Trap_Rectangle", "qbf", 2081),
        Row<Wobbly::_SpinningCrossManual>("_SpinningCrossManual", "vbf", 129),
        Row<Wobbly::IceSurface>("IceSurface", "bf", 33),
        Row<Wobbly::MoveableBorder>("MoveableBorder", "vbf", 129),
        Row<Wobbly::MoveableBorderForStatue>("MoveableBorderForStatue", "vbf", 129),
        Row<Wobbly::MoveableBorderPlain>("MoveableBorderPlain", "vbf", 129),
        Row<Wobbly::RotationPointer>("RotationPointer", "qbf", 2081),
        Row<Wobbly::SameFrequency>("SameFrequency", "fbf", 65),
        Row<Wobbly::ScrollWheel>("ScrollWheel", "qbf", 2081),
        Row<Wobbly::SpinningWheelArea>("SpinningWheelArea", "qbf", 2081),
        Row<Wobbly::SpinningWheelAreaForMutipleTrigger>("SpinningWheelAreaForMutipleTrigger", "qbf", 2081),
        Row<Wobbly::TrainMove>("TrainMove", "vbf", 129),
    };
    for (const Served& row : rows)
    {
        // Names the class in each failure below; without it the loop would report the same source
        // position for every row.
        SCOPED_TRACE(row.name);
        const auto* info = PackObjectDatabase::GetPackObjectInfo(row.type);
        // Fatal, because the lines below dereference info. It leaves the whole test, so the rows
        // after a missing record are not examined in that run.
        ASSERT_NE(info, nullptr);
        // Many classes share the same shape ("bf", 33), so field count and budget cannot tell
        // their records apart; the frame type can. Both sides are wrapped in type_index to compare
        // types, not addresses of type_info objects.
        EXPECT_EQ(std::type_index(*info->packFrameType), std::type_index(*row.frame))
            << "the class's own record";
        // Table against the hand-written string: catches a field added, dropped, retyped or moved
        // in the table.
        EXPECT_EQ(row.kinds, row.expectedKinds);
        // Registered record against the table, one letter per field.
        EXPECT_EQ(info->fieldCount, static_cast<int32_t>(row.kinds.size()));
        EXPECT_EQ(info->maxBits, row.maxBits);
        // Whole bytes, rounded up: 33 bits need (33 + 7) / 8 = 5 bytes, 65 need 9, 2081 need 261,
        // while 192 fit 24 exactly.
        EXPECT_EQ(info->maxBytes, (row.maxBits + 7) / 8);
        // The default mask has one bit for each field, and on the next line none of them is set.
        EXPECT_EQ(info->defaultReadyMask.BitCount(), info->fieldCount);
        EXPECT_EQ(info->defaultReadyMask.CountTrue(), 0);
        EXPECT_TRUE(row.stateEvery5th);
        EXPECT_EQ(row.bitCounts, DefaultBitCounts(row.kinds));
    }
    // A row pasted twice would pass every check above, as both copies find the same record. The
    // set collapses duplicates, so the total drops below the expected number; a new row has to
    // raise that number as well.
    std::set<std::type_index> distinct;
    for (const Served& row : rows)
        distinct.insert(row.type);
    EXPECT_EQ(distinct.size(), 96u) << "52 gear rows, then 17 items, 6 boxes, 10 doors and areas, 11 hazards";
}

// Covers lookups that must find nothing as well as those that must find a particular record, by
// type and by object.
TEST(StatePackers, RecordsAreFoundByTheExactClassOnly)
{
    RegisterStatePackers();
    // A subclass without a table of its own gets no record, never its base's.
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(Trap_Sector)), nullptr);
    // The positive partner of the check above, so that the null result there cannot come from an
    // empty registry.
    EXPECT_NE(PackObjectDatabase::GetPackObjectInfo(typeid(Trap_Rectangle)), nullptr);
    // The list holds type_index values because type_info itself cannot be copied into an
    // initializer list.
    for (const std::type_index type :
         {std::type_index(typeid(DoorSwitch)), std::type_index(typeid(SimpleButton)),
          std::type_index(typeid(BreakableObstacle)), std::type_index(typeid(InitiationDoorOpen)),
          std::type_index(typeid(Trap_Ring)), std::type_index(typeid(AnimSyncLevel19)),
          std::type_index(typeid(BrokenFloorManager)), std::type_index(typeid(MoveWall)),
          std::type_index(typeid(CreatePropPoint)), std::type_index(typeid(RandomCreatItem)),
          std::type_index(typeid(ObstacleDevelop)), std::type_index(typeid(_Obstacle)),
          std::type_index(typeid(WoodenMan)), std::type_index(typeid(DuckGate))})
        EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(type), nullptr) << type.name();

    // A bomb is packed by its own record, never by the one of the world objects' base; a bulb, a
    // subclass of a served capture point, and a lane bull, one of a served bull, by none.
    Bomb bomb;
    // Looks the record up from an object instead of a typeid; the object's class has to decide the
    // result.
    const auto* bombInfo = PackObjectDatabase::GetPackObjectInfo(bomb);
    ASSERT_NE(bombInfo, nullptr);
    EXPECT_EQ(std::type_index(*bombInfo->packFrameType), std::type_index(typeid(PackFrameOf<Bomb>)));
    // Bomb and ItemObjectBase have rows of equal shape, "bf" with 33 bits, so only the identity of
    // the record shows which one was found.
    EXPECT_NE(bombInfo, PackObjectDatabase::GetPackObjectInfo(typeid(ItemObjectBase)));
    // The base is checked first: a null for the subclass proves that there is no fallback only if
    // the base does have a record. The next pair works the same way.
    EXPECT_NE(PackObjectDatabase::GetPackObjectInfo(typeid(OccupyGearBase)), nullptr);
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(Bulb)), nullptr);
    EXPECT_NE(PackObjectDatabase::GetPackObjectInfo(typeid(Bumpper)), nullptr);
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(MinatairBumpper)), nullptr);

    ItemBox box;
    const auto* info = PackObjectDatabase::GetPackObjectInfo(box);
    ASSERT_NE(info, nullptr);
    // Lookup by object and lookup by type must lead to the very same record, not just an equal
    // one.
    EXPECT_EQ(info, PackObjectDatabase::GetPackObjectInfo(typeid(ItemBox)));
    EXPECT_NE(info, PackObjectDatabase::GetPackObjectInfo(typeid(CorvidGearBase)));
    // Three fields, "bbf", against the two of CorvidGearBase, "bf".
    EXPECT_EQ(info->fieldCount, 3);
}

} // namespace
} // namespace Wobbly
