// The grid bomb's and its cells' synchronised fields travel in the tick engine's frames: their gear
// base's enablePRroot and liveTime. The bomb's protection has no table.
#include "net/objects/sync/PackRoundTrip.h"
#include "sync/generated/Pack_UnLtdBomb.h"
#include "sync/generated/Pack_UnLtdBoomArea.h"
#include "sync/generated/StatePackers.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

using namespace Corvid::Network;

using Corvid::Network::Testing::PackRoundTrip;

TEST(UnLtdBombStateTables, BombsAndCellsCarryTheBasesTwoFieldsTheProtectionNothing)
{
    EXPECT_EQ(Packer<UnLtdBomb>::FieldCount, 2);
    RegisterStatePackers();
    EXPECT_EQ(Packer<UnLtdBoomArea>::FieldCount, 2);
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(UnLtdBombTriggerArea)), nullptr);

    UnLtdBomb bomb;
    bomb.enablePRroot = false;
    bomb.liveTime = 2.5f;
    UnLtdBomb bombCopy;
    PackRoundTrip(bomb, bombCopy);
    EXPECT_FALSE(bombCopy.enablePRroot);
    EXPECT_FLOAT_EQ(bombCopy.liveTime, 2.5f);

    UnLtdBoomArea cell;
    cell.liveTime = 0.75f;
    UnLtdBoomArea cellCopy;
    PackRoundTrip(cell, cellCopy);
    EXPECT_FLOAT_EQ(cellCopy.liveTime, 0.75f);
}

} // namespace
} // namespace Wobbly
