/*
 * Makes the state packers of the gear and item classes known to the network layer in two passes.
 * The first hands PackObjectDatabase a name and an Initialize function for each packer, without
 * running that function. The second calls the same Initialize functions directly, in the same
 * order. RegisterStatePackers is the entry point that does both, while DeclareStatePackers can be
 * called alone when names are enough. The Pack_ aliases come from the included headers, so a new
 * class needs its include, a declaration and a direct call.
 */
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

// Fills the name table of PackObjectDatabase and nothing more: each line passes the address of a
// static Initialize, so no packer is set up by this function itself. The using directive is needed
// because the Pack_ aliases live in Corvid::Compression::Internal, not in Wobbly. Nothing here
// remembers an earlier call, so calling it again declares the whole list again.
void DeclareStatePackers()
{
    using namespace Corvid::Compression::Internal;
    using Corvid::Network::PackObjectDatabase;
    // The string is the key and the second argument the function behind it. The compiler checks
    // that the alias exists but not that the string matches it, so a slip in the text still builds
    // and leaves the packer filed under another name.
    PackObjectDatabase::DeclarePacker("Pack_Dash2", &Pack_Dash2::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_CorvidGearBase", &Pack_CorvidGearBase::Initialize);
    // The string repeats the class name letter for letter, here with its double p. Whoever asks by
    // name must use the same spelling, so rename the class, the alias and the string together.
    PackObjectDatabase::DeclarePacker("Pack_Bumpper", &Pack_Bumpper::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_IceObject", &Pack_IceObject::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_IceObstacle", &Pack_IceObstacle::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SingleWayDoor", &Pack_SingleWayDoor::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_BrokenFloor", &Pack_BrokenFloor::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_CameraTargetRadiusCheck", &Pack_CameraTargetRadiusCheck::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Gate_TwoWay", &Pack_Gate_TwoWay::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_RandomDoor", &Pack_RandomDoor::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_RythmedDoor", &Pack_RythmedDoor::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SpeedBallBox", &Pack_SpeedBallBox::Initialize);
    // Emitter and gate have tables with the same two fields and the same limit of 33, yet
    // Packer<SpeedBallEmitter> and Packer<SpeedBallGate> are separate types with separate
    // Initialize functions, so one line cannot serve both.
    PackObjectDatabase::DeclarePacker("Pack_SpeedBallEmitter", &Pack_SpeedBallEmitter::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SpeedBallGate", &Pack_SpeedBallGate::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SpeedBallGateCmd", &Pack_SpeedBallGateCmd::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Trap_SectorMask", &Pack_Trap_SectorMask::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_AcceleratorBox", &Pack_AcceleratorBox::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_BalanceCube", &Pack_BalanceCube::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ElasticBehaviour", &Pack_ElasticBehaviour::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ElectricStone", &Pack_ElectricStone::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Ice", &Pack_Ice::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_IceMaker", &Pack_IceMaker::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_MovingPlatform", &Pack_MovingPlatform::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Planet", &Pack_Planet::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_RollConveyorBelt", &Pack_RollConveyorBelt::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_RollingHammer", &Pack_RollingHammer::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SimulatedTrajectory", &Pack_SimulatedTrajectory::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SpeedBump", &Pack_SpeedBump::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SpinningWheelRing", &Pack_SpinningWheelRing::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ItemObjectBase", &Pack_ItemObjectBase::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ItemBox", &Pack_ItemBox::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ItemBoxAssigned", &Pack_ItemBoxAssigned::Initialize);
    // Pack_ followed by the class name _ItemBox gives two underscores. Pack_ItemBox, declared a
    // little above, is a different packer, so dropping one underscore still compiles but points at
    // the wrong class.
    PackObjectDatabase::DeclarePacker("Pack__ItemBox", &Pack__ItemBox::Initialize);
    PackObjectDatabase::DeclarePacker("Pack__AirItemBox", &Pack__AirItemBox::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_BombChange", &Pack_BombChange::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ItemBoxManager", &Pack_ItemBoxManager::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ItemBoxAddManager", &Pack_ItemBoxAddManager::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_CameraTargetRadiusInside", &Pack_CameraTargetRadiusInside::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_CameraTargetRadiusOutside", &Pack_CameraTargetRadiusOutside::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_RotatingSwitchDoor", &Pack_RotatingSwitchDoor::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_StageSelector", &Pack_StageSelector::Initialize);
    // The door packers look alike but their tables differ: SwitchDoor, SwitchDoorByScale and
    // SwitchDoorFastOriginal sync originPos and allow 129 bits, while SwitchDoorFast and
    // SwitchDoorStartBorder sync the two base members within 33. Crossing a name with another
    // door's function would compile and tie that name to the wrong layout.
    PackObjectDatabase::DeclarePacker("Pack_SwitchDoor", &Pack_SwitchDoor::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SwitchDoorByScale", &Pack_SwitchDoorByScale::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SwitchDoorFast", &Pack_SwitchDoorFast::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SwitchDoorFastOriginal", &Pack_SwitchDoorFastOriginal::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SwitchDoorStartBorder", &Pack_SwitchDoorStartBorder::Initialize);
    // Needs far more room than Trap_SectorMask above, 2081 bits against 33, because its table
    // includes originRotation. The two share a name prefix, not a layout.
    PackObjectDatabase::DeclarePacker("Pack_Trap_Rectangle", &Pack_Trap_Rectangle::Initialize);
    PackObjectDatabase::DeclarePacker("Pack__SpinningCrossManual", &Pack__SpinningCrossManual::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_IceSurface", &Pack_IceSurface::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_MoveableBorder", &Pack_MoveableBorder::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_MoveableBorderForStatue", &Pack_MoveableBorderForStatue::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_MoveableBorderPlain", &Pack_MoveableBorderPlain::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_RotationPointer", &Pack_RotationPointer::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SameFrequency", &Pack_SameFrequency::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ScrollWheel", &Pack_ScrollWheel::Initialize);
    // This packer and the next have tables of the same shape, but each reads originRotation
    // through its own class, so both must be declared.
    PackObjectDatabase::DeclarePacker("Pack_SpinningWheelArea", &Pack_SpinningWheelArea::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SpinningWheelAreaForMutipleTrigger", &Pack_SpinningWheelAreaForMutipleTrigger::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ThunderBall", &Pack_ThunderBall::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_TrainMove", &Pack_TrainMove::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_BombInLevel24", &Pack_BombInLevel24::Initialize);
    // Declared although its fields are the same two base members that many other tables list: a
    // packer is tied to one class, and the entry for CorvidGearBase does not stand in for
    // SnowBall.
    PackObjectDatabase::DeclarePacker("Pack_SnowBall", &Pack_SnowBall::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_PearlBucket", &Pack_PearlBucket::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Cup", &Pack_Cup::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_OccupyGearBase", &Pack_OccupyGearBase::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ScoringArea", &Pack_ScoringArea::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Pearl", &Pack_Pearl::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Pearllevel10", &Pack_Pearllevel10::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Pearltree", &Pack_Pearltree::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Hotstage", &Pack_Hotstage::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Level09_ForwardDoor", &Pack_Level09_ForwardDoor::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Monster", &Pack_Monster::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_MonsterLevel31", &Pack_MonsterLevel31::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Catapult", &Pack_Catapult::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Ejector", &Pack_Ejector::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_SeesawGear", &Pack_SeesawGear::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Cannon", &Pack_Cannon::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_CannonBullet", &Pack_CannonBullet::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Point_warningQuad", &Pack_Point_warningQuad::Initialize);
    // The two spawners and the simple log are three separate packers. The spawner with inverseSide
    // allows 34 bits and the simple spawner 33, so their names must not be swapped.
    PackObjectDatabase::DeclarePacker("Pack_WoodLogSpawner", &Pack_WoodLogSpawner::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_WoodLogSimple", &Pack_WoodLogSimple::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_WoodLogSpawnerSimple", &Pack_WoodLogSpawnerSimple::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_CannonSwitch", &Pack_CannonSwitch::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_BubbleGenerator", &Pack_BubbleGenerator::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_BoomerangTransmitterGear", &Pack_BoomerangTransmitterGear::Initialize);
    // Again a class name with a leading underscore: this entry is for _Cannon, while Pack_Cannon
    // further up belongs to Cannon. Both names have to stay in the table.
    PackObjectDatabase::DeclarePacker("Pack__Cannon", &Pack__Cannon::Initialize);
    PackObjectDatabase::DeclarePacker("Pack__DuckCannon", &Pack__DuckCannon::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_LaserCannonBullet", &Pack_LaserCannonBullet::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Magnet", &Pack_Magnet::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_BoomArea", &Pack_BoomArea::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Bomb", &Pack_Bomb::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Boomerang", &Pack_Boomerang::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_BananaPeel", &Pack_BananaPeel::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Sticky", &Pack_Sticky::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Smoke", &Pack_Smoke::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_Wind", &Pack_Wind::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_UnLtdBomb", &Pack_UnLtdBomb::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_UnLtdBoomArea", &Pack_UnLtdBoomArea::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_IceCycle", &Pack_IceCycle::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_InkBottle", &Pack_InkBottle::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_InkBottleArea", &Pack_InkBottleArea::Initialize);
    PackObjectDatabase::DeclarePacker("Pack_ThunderCloud", &Pack_ThunderCloud::Initialize);
    // Last of the 102 declarations. The direct calls in RegisterStatePackers follow the same
    // order, so the two lists can be compared line by line after an edit.
    PackObjectDatabase::DeclarePacker("Pack_OccupyPoints", &Pack_OccupyPoints::Initialize);
}

// Does the full setup: it declares the names, then runs each Initialize in turn. The calls are
// resolved at compile time through the aliases and do not go through the name table, so a wrong
// string above has no effect on them. There is no flag against a second run, so a repeated call
// goes through both lists again.
void RegisterStatePackers()
{
    using namespace Corvid::Compression::Internal;
    // Known by name first: a class left out below is still registered when it is first asked for.
    DeclareStatePackers();
    // From here on each line instantiates and runs the Initialize of one Packer. This relies on
    // the PackTable specialization being visible already, which the includes at the top ensure.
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
    // Calls the packer for _ItemBox, not the one for ItemBox two lines up. Both calls are needed,
    // since each Initialize belongs to its own class.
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
    // Trap_Rectangle has its turn here among the doors, well after Trap_SectorMask, just as in the
    // declarations.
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
    // Needs its own call even though SpinningWheelArea has just been set up with an equal limit of
    // 2081, because the template arguments differ and so do the functions.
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

    // The blank line above is no boundary: Catapult follows MonsterLevel31 in the declarations
    // too. There are 72 calls before the gap and 30 from here on, which together match the 102
    // declared names.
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
    // The underscored cannon classes are set up apart from Pack_Cannon. Their tables add
    // randomIndex to the two base members, 32 + 33 = 65 bits.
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
    // Ends the list with the same packer as the declarations. When adding a class, put its call at
    // the matching place in both lists so that a gap is easy to spot.
    Pack_OccupyPoints::Initialize();
}

} // namespace Wobbly
