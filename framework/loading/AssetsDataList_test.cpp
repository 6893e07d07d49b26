#include "framework/loading/AssetsDataList.h"

#include "framework/io/ByteArray.h"

#include <gtest/gtest.h>

using FrameWork::IO::ByteArray;
using FrameWork::Res::AssetDescriptor;
using FrameWork::Res::AssetsDataList;

namespace
{

TEST(AssetsDataList, BothVariantsRoundTripInTheirByteLayout)
{
    AssetsDataList list;
    list.AssetsList = {{"role", "Assets/Tables/role.bytes"}, {"地图", "Assets/Maps/map.bytes"}};
    for (const bool editor : {false, true})
    {
        ByteArray bytes;
        ASSERT_TRUE(list.Serialize(bytes, editor));
        bytes.SetPosition(0);
        EXPECT_EQ(bytes.ReadUShort(), 2u);
        EXPECT_EQ(bytes.ReadUTF(), "role");
        if (editor)
        {
            EXPECT_EQ(bytes.ReadUTF(), "Assets/Tables/role.bytes");
        }

        bytes.SetPosition(0);
        AssetsDataList read;
        read.AssetsList = {{"stale", "x"}};
        ASSERT_TRUE(read.Deserialize(bytes, editor));
        ASSERT_EQ(read.AssetsList.size(), 2u);
        EXPECT_EQ(read.AssetsList[1].AssetName, "地图");
        EXPECT_EQ(read.AssetsList[1].Path, editor ? "Assets/Maps/map.bytes" : "") << "paths only in the editor's";
        EXPECT_EQ(bytes.Remaining(), 0u);
    }
}

TEST(AssetsDataList, ACutListKeepsTheWholeEntriesAndFails)
{
    AssetsDataList list;
    list.AssetsList = {{"a", ""}, {"bb", ""}, {"ccc", ""}};
    ByteArray bytes;
    ASSERT_TRUE(list.Serialize(bytes, false));
    std::vector<uint8_t> cut = bytes.Bytes();
    cut.resize(cut.size() - 2);
    ByteArray shortened(cut);
    AssetsDataList read;
    EXPECT_FALSE(read.Deserialize(shortened, false));
    EXPECT_EQ(read.AssetsList, (std::vector<AssetDescriptor>{{"a", ""}, {"bb", ""}}));

    // A count far beyond the bytes reserves nothing huge and fails.
    ByteArray lying;
    lying.Write(static_cast<uint16_t>(60000));
    lying.SetPosition(0);
    EXPECT_FALSE(read.Deserialize(lying, false));
    EXPECT_TRUE(read.AssetsList.empty());
}

} // namespace
