#include "sync/generated/StatePackers.h"

#include "sync/generated/Pack_AcceleratorBox.h"
#include "sync/generated/Pack_BalanceCube.h"
#include "sync/generated/Pack_BananaPeel.h"
#include "sync/generated/Pack_Bomb.h"
#include "sync/generated/Pack_BombChange.h"
#include "sync/generated/Pack_BombInLevel24.h"
#include "sync/generated/Pack_BoomArea.h"
#include "sync/generated/Pack_Boomerang.h"
#include "sync/generated/Pack_BoomerangTransmitterGear.h"
#include "sync/generated/Pack_BrokenFloor.h"
#include "sync/generated/Pack_BubbleGenerator.h"
#include "sync/generated/Pack_Bumpper.h"
#include "sync/generated/Pack_CameraTargetRadiusCheck.h"
#include "sync/generated/Pack_CameraTargetRadiusInside.h"
#include "sync/generated/Pack_CameraTargetRadiusOutside.h"
#include "sync/generated/Pack_Cannon.h"
#include "sync/generated/Pack_CannonBullet.h"
#include "sync/generated/Pack_CannonSwitch.h"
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
#include "sync/generated/Pack_WoodLogSimple.h"
#include "sync/generated/Pack_WoodLogSpawner.h"
#include "sync/generated/Pack_WoodLogSpawnerSimple.h"
#include "sync/generated/Pack__AirItemBox.h"
#include "sync/generated/Pack__Cannon.h"
#include "sync/generated/Pack__DuckCannon.h"
#include "sync/generated/Pack__ItemBox.h"
#include "sync/generated/Pack__SpinningCrossManual.h"

namespace Wobbly
{

void RegisterStatePackers()
{
    using namespace Corvid::Compression::Internal;
    Pack_Dash2::Initialize();
    Pack_CorvidGearBase::Initialize();
    Pack_Bumpper::Initialize();
    Pack_IceObject::Initialize();
    Pack_IceObstacle::Initialize();
    Pack_SingleWayDoor::Initialize();
    Pack_BrokenFloor::Initialize();
    Pack_CameraTargetRadiusCheck::Initialize();
    Pack_Gate_TwoWay::Initialize();
    Pack_RandomDoor::Initialize();
    Pack_RythmedDoor::Initialize();
    Pack_SpeedBallBox::Initialize();
    Pack_SpeedBallEmitter::Initialize();
    Pack_SpeedBallGate::Initialize();
    Pack_SpeedBallGateCmd::Initialize();
    Pack_Trap_SectorMask::Initialize();
    Pack_AcceleratorBox::Initialize();
    Pack_BalanceCube::Initialize();
    Pack_ElasticBehaviour::Initialize();
    Pack_ElectricStone::Initialize();
    Pack_Ice::Initialize();
    Pack_IceMaker::Initialize();
    Pack_MovingPlatform::Initialize();
    Pack_Planet::Initialize();
    Pack_RollConveyorBelt::Initialize();
    Pack_RollingHammer::Initialize();
    Pack_SimulatedTrajectory::Initialize();
    Pack_SpeedBump::Initialize();
    Pack_SpinningWheelRing::Initialize();
    Pack_ItemObjectBase::Initialize();
    Pack_ItemBox::Initialize();
    Pack_ItemBoxAssigned::Initialize();
    Pack__ItemBox::Initialize();
    Pack__AirItemBox::Initialize();
    Pack_BombChange::Initialize();
    Pack_ItemBoxManager::Initialize();
    Pack_ItemBoxAddManager::Initialize();
    Pack_CameraTargetRadiusInside::Initialize();
    Pack_CameraTargetRadiusOutside::Initialize();
    Pack_RotatingSwitchDoor::Initialize();
    Pack_StageSelector::Initialize();
    Pack_SwitchDoor::Initialize();
    Pack_SwitchDoorByScale::Initialize();
    Pack_SwitchDoorFast::Initialize();
    Pack_SwitchDoorFastOriginal::Initialize();
    Pack_SwitchDoorStartBorder::Initialize();
    Pack_Trap_Rectangle::Initialize();
    Pack__SpinningCrossManual::Initialize();
    Pack_IceSurface::Initialize();
    Pack_MoveableBorder::Initialize();
    Pack_MoveableBorderForStatue::Initialize();
    Pack_MoveableBorderPlain::Initialize();
    Pack_RotationPointer::Initialize();
    Pack_SameFrequency::Initialize();
    Pack_ScrollWheel::Initialize();
    Pack_SpinningWheelArea::Initialize();
    Pack_SpinningWheelAreaForMutipleTrigger::Initialize();
    Pack_ThunderBall::Initialize();
    Pack_TrainMove::Initialize();
    Pack_BombInLevel24::Initialize();
    Pack_SnowBall::Initialize();
    Pack_PearlBucket::Initialize();
    Pack_Cup::Initialize();
    Pack_OccupyGearBase::Initialize();
    Pack_ScoringArea::Initialize();
    Pack_Pearl::Initialize();
    Pack_Pearllevel10::Initialize();
    Pack_Pearltree::Initialize();
    Pack_Hotstage::Initialize();
    Pack_Level09_ForwardDoor::Initialize();
    Pack_Monster::Initialize();
    Pack_MonsterLevel31::Initialize();

    Pack_Catapult::Initialize();
    Pack_Ejector::Initialize();
    Pack_SeesawGear::Initialize();
    Pack_Cannon::Initialize();
    Pack_CannonBullet::Initialize();
    Pack_Point_warningQuad::Initialize();
    Pack_WoodLogSpawner::Initialize();
    Pack_WoodLogSimple::Initialize();
    Pack_WoodLogSpawnerSimple::Initialize();
    Pack_CannonSwitch::Initialize();
    Pack_BubbleGenerator::Initialize();
    Pack_BoomerangTransmitterGear::Initialize();
    Pack__Cannon::Initialize();
    Pack__DuckCannon::Initialize();
    Pack_LaserCannonBullet::Initialize();
    Pack_Magnet::Initialize();
    Pack_BoomArea::Initialize();
    Pack_Bomb::Initialize();
    Pack_Boomerang::Initialize();
    Pack_BananaPeel::Initialize();
    Pack_Sticky::Initialize();
    Pack_Smoke::Initialize();
    Pack_Wind::Initialize();
    Pack_UnLtdBomb::Initialize();
    Pack_UnLtdBoomArea::Initialize();
    Pack_IceCycle::Initialize();
    Pack_InkBottle::Initialize();
    Pack_InkBottleArea::Initialize();
    Pack_ThunderCloud::Initialize();
    Pack_OccupyPoints::Initialize();
}

} // namespace Wobbly
