// The grid bomb's synchronised fields travel in the tick engine's frames: its gear base's enablePRroot and
// liveTime. Its cells and its protection have no table: the server creates and removes them.
#include "net/objects/sync/PackRoundTrip.h"
#include "sync/generated/Pack_UnLtdBomb.h"
#include "sync/generated/StatePackers.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

using namespace Corvid::Network;

using Corvid::Network::Testing::PackRoundTrip;

TEST(UnLtdBombStateTables, TheBombCarriesTheBasesTwoFieldsItsCellsAndProtectionNothing)
{
    EXPECT_EQ(Packer<UnLtdBomb>::FieldCount, 2);
    RegisterStatePackers();
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(UnLtdBoomArea)), nullptr);
    EXPECT_EQ(PackObjectDatabase::GetPackObjectInfo(typeid(UnLtdBombTriggerArea)), nullptr);

    UnLtdBomb bomb;
    bomb.enablePRroot = false;
    bomb.liveTime = 2.5f;
    UnLtdBomb bombCopy;
    PackRoundTrip(bomb, bombCopy);
    EXPECT_FALSE(bombCopy.enablePRroot);
    EXPECT_FLOAT_EQ(bombCopy.liveTime, 2.5f);
}

} // namespace
} // namespace Wobbly
