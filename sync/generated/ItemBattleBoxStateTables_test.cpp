// The item battle's prop boxes carry their chosen flag beside the base's two fields; the box fields
// carry their phase time, which the phones draw the beams and the dissolve from.
#include "net/objects/sync/PackRoundTrip.h"
#include "sync/generated/Pack_BombChange.h"
#include "sync/generated/Pack_ItemBoxAddManager.h"
#include "sync/generated/Pack_ItemBoxManager.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

using namespace Corvid::Network;

using Corvid::Network::Testing::PackRoundTrip;

TEST(ItemBattleBoxStateTables, PropBoxesCarryChosenAndFieldsTheirPhaseTime)
{
    EXPECT_EQ(Packer<BombChange>::FieldCount, 3);
    EXPECT_EQ(Packer<ItemBoxManager>::FieldCount, 3);
    EXPECT_EQ(Packer<ItemBoxAddManager>::FieldCount, 3);

    BombChange box;
    box.isChosen = true;
    box.enablePRroot = false;
    box.liveTime = 2.5f;
    BombChange boxCopy;
    PackRoundTrip(box, boxCopy);
    EXPECT_TRUE(boxCopy.isChosen);
    EXPECT_FALSE(boxCopy.enablePRroot);
    EXPECT_FLOAT_EQ(boxCopy.liveTime, 2.5f);

    ItemBoxManager field;
    field.tickTime = 1.25f;
    field.enablePRroot = false;
    ItemBoxManager fieldCopy;
    PackRoundTrip(field, fieldCopy);
    EXPECT_FLOAT_EQ(fieldCopy.tickTime, 1.25f);
    EXPECT_FALSE(fieldCopy.enablePRroot);

    ItemBoxAddManager counts;
    counts.tickTime = 0.75f;
    ItemBoxAddManager countsCopy;
    PackRoundTrip(counts, countsCopy);
    EXPECT_FLOAT_EQ(countsCopy.tickTime, 0.75f);
}

} // namespace
} // namespace Wobbly
