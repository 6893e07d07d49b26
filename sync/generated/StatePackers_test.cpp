// The registry after start-up: one record per served class, row for row as the classes' tables give
// them (field kinds in mask order, bit budget), every field a State field with key rate 5.
#include "sync/generated/StatePackers.h"

#include "sync/generated/Pack_AcceleratorBox.h"
#include "sync/generated/Pack_BalanceCube.h"
#include "sync/generated/Pack_BrokenFloor.h"
#include "sync/generated/Pack_CameraTargetRadiusCheck.h"
#include "sync/generated/Pack_CameraTargetRadiusInside.h"
#include "sync/generated/Pack_CameraTargetRadiusOutside.h"
#include "sync/generated/Pack_CorvidGearBase.h"
#include "sync/generated/Pack_ElasticBehaviour.h"
#include "sync/generated/Pack_ElectricStone.h"
#include "sync/generated/Pack_Gate_TwoWay.h"
#include "sync/generated/Pack_Ice.h"
#include "sync/generated/Pack_IceCycle.h"
#include "sync/generated/Pack_IceMaker.h"
#include "sync/generated/Pack_IceObject.h"
#include "sync/generated/Pack_IceObstacle.h"
#include "sync/generated/Pack_IceSurface.h"
#include "sync/generated/Pack_InkBottle.h"
#include "sync/generated/Pack_InkBottleArea.h"
#include "sync/generated/Pack_ItemBox.h"
#include "sync/generated/Pack_ItemBoxAssigned.h"
#include "sync/generated/Pack_ItemObjectBase.h"
#include "sync/generated/Pack_MoveableBorder.h"
#include "sync/generated/Pack_MoveableBorderForStatue.h"
#include "sync/generated/Pack_MoveableBorderPlain.h"
#include "sync/generated/Pack_MovingPlatform.h"
#include "sync/generated/Pack_Planet.h"
#include "sync/generated/Pack_RandomDoor.h"
#include "sync/generated/Pack_RollConveyorBelt.h"
#include "sync/generated/Pack_RollingHammer.h"
#include "sync/generated/Pack_RotatingSwitchDoor.h"
#include "sync/generated/Pack_RotationPointer.h"
#include "sync/generated/Pack_RythmedDoor.h"
#include "sync/generated/Pack_SameFrequency.h"
#include "sync/generated/Pack_ScrollWheel.h"
#include "sync/generated/Pack_SimulatedTrajectory.h"
#include "sync/generated/Pack_SingleWayDoor.h"
#include "sync/generated/Pack_SpeedBump.h"
#include "sync/generated/Pack_SpinningWheelArea.h"
#include "sync/generated/Pack_SpinningWheelAreaForMutipleTrigger.h"
#include "sync/generated/Pack_SpinningWheelRing.h"
#include "sync/generated/Pack_StageSelector.h"
#include "sync/generated/Pack_SwitchDoor.h"
#include "sync/generated/Pack_SwitchDoorByScale.h"
#include "sync/generated/Pack_SwitchDoorFast.h"
#include "sync/generated/Pack_SwitchDoorFastOriginal.h"
#include "sync/generated/Pack_SwitchDoorStartBorder.h"
#include "sync/generated/Pack_ThunderCloud.h"
#include "sync/generated/Pack_TrainMove.h"
#include "sync/generated/Pack_Trap_Rectangle.h"
#include "sync/generated/Pack_Trap_SectorMask.h"
#include "sync/generated/Pack__AirItemBox.h"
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

#include <gtest/gtest.h>

#include <string>
#include <typeindex>

namespace Wobbly
{
namespace
{

using namespace Corvid::Network;

template <class T> char KindOf()
{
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

struct Served
{
    const char* name;
    std::type_index type;
    std::string kinds; // what the table declares
    std::string expectedKinds;
    int32_t maxBits;
    bool stateEvery5th;
    std::string bitCounts;
};

template <class X> Served Row(const char* name, const char* kinds, int32_t maxBits)
{
    Served row{name, typeid(X), "", kinds, maxBits, true, ""};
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

std::string DefaultBitCounts(const std::string& kinds)
{
    std::string s;
    for (char k : kinds)
        s += k == 'b' ? "1 " : k == 'q' ? "0 " : "32 ";
    return s;
}

TEST(StatePackers, EveryLandedServedClassHasItsRecord)
{
    RegisterStatePackers();
    const int32_t count = PackObjectDatabase::Count();
    RegisterStatePackers();
    EXPECT_EQ(PackObjectDatabase::Count(), count) << "registration is idempotent";

    const Served rows[] = {
        Row<Wobbly::CorvidGearBase>("CorvidGearBase", "bf", 33),
        Row<Wobbly::IceObject>("IceObject", "fbf", 65),
        Row<Wobbly::IceObstacle>("IceObstacle", "vbf", 129),
        Row<Wobbly::SingleWayDoor>("SingleWayDoor", "bbf", 34),
        Row<Wobbly::BrokenFloor>("BrokenFloor", "bf", 33),
        Row<Wobbly::CameraTargetRadiusCheck>("CameraTargetRadiusCheck", "bf", 33),
        Row<Wobbly::Gate_TwoWay>("Gate_TwoWay", "bf", 33),
        Row<Wobbly::RandomDoor>("RandomDoor", "bf", 33),
        Row<Wobbly::RythmedDoor>("RythmedDoor", "bf", 33),
        Row<Wobbly::Trap_SectorMask>("Trap_SectorMask", "bf", 33),
        Row<Wobbly::AcceleratorBox>("AcceleratorBox", "bf", 33),
        Row<Wobbly::BalanceCube>("BalanceCube", "bf", 33),
        Row<Wobbly::ElasticBehaviour>("ElasticBehaviour", "bf", 33),
        Row<Wobbly::ElectricStone>("ElectricStone", "bf", 33),
        Row<Wobbly::Ice>("Ice", "bf", 33),
        Row<Wobbly::IceMaker>("IceMaker", "bf", 33),
        Row<Wobbly::MovingPlatform>("MovingPlatform", "bf", 33),
        Row<Wobbly::Planet>("Planet", "bf", 33),
        Row<Wobbly::RollConveyorBelt>("RollConveyorBelt", "bf", 33),
        Row<Wobbly::RollingHammer>("RollingHammer", "bf", 33),
        Row<Wobbly::SimulatedTrajectory>("SimulatedTrajectory", "bf", 33),
        Row<Wobbly::SpeedBump>("SpeedBump", "bf", 33),
        Row<Wobbly::SpinningWheelRing>("SpinningWheelRing", "bf", 33),
        Row<Wobbly::ItemObjectBase>("ItemObjectBase", "bf", 33),
        Row<Wobbly::IceCycle>("IceCycle", "bf", 33),
        Row<Wobbly::InkBottle>("InkBottle", "bf", 33),
        Row<Wobbly::InkBottleArea>("InkBottleArea", "bf", 33),
        Row<Wobbly::ThunderCloud>("ThunderCloud", "bf", 33),
        Row<Wobbly::ItemBox>("ItemBox", "bbf", 34),
        Row<Wobbly::ItemBoxAssigned>("ItemBoxAssigned", "bf", 33),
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
        SCOPED_TRACE(row.name);
        const auto* info = PackObjectDatabase::GetPackObjectInfo(row.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(row.kinds, row.expectedKinds);
        EXPECT_EQ(info->fieldCount, static_cast<int32_t>(row.kinds.size()));
        EXPECT_EQ(info->maxBits, row.maxBits);
        EXPECT_EQ(info->maxBytes, (row.maxBits + 7) / 8);
        EXPECT_EQ(info->defaultReadyMask.BitCount(), info->fieldCount);
        EXPECT_EQ(info->defaultReadyMask.CountTrue(), 0);
        EXPECT_TRUE(row.stateEvery5th);
        EXPECT_EQ(row.bitCounts, DefaultBitCounts(row.kinds));
    }
}

TEST(StatePackers, RecordsAreFoundByTheExactClassOnly)
{
    RegisterStatePackers();
    // A subclass without a table of its own gets no record, never its base's.
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(Trap_Sector)), nullptr);
    EXPECT_NE(PackObjectDatabase::GetPackObjectInfo(typeid(Trap_Rectangle)), nullptr);
    for (const std::type_index type :
         {std::type_index(typeid(DoorSwitch)), std::type_index(typeid(SimpleButton)),
          std::type_index(typeid(BreakableObstacle)), std::type_index(typeid(InitiationDoorOpen)),
          std::type_index(typeid(Trap_Ring)), std::type_index(typeid(AnimSyncLevel19)),
          std::type_index(typeid(BrokenFloorManager)), std::type_index(typeid(MoveWall))})
        EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(type), nullptr) << type.name();

    ItemBox box;
    const auto* info = PackObjectDatabase::GetPackObjectInfo(box);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, PackObjectDatabase::GetPackObjectInfo(typeid(ItemBox)));
    EXPECT_NE(info, PackObjectDatabase::GetPackObjectInfo(typeid(CorvidGearBase)));
    EXPECT_EQ(info->fieldCount, 3);
}

} // namespace
} // namespace Wobbly
