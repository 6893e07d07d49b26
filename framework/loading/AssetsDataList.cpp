#include "framework/loading/AssetsDataList.h"

#include "framework/io/ByteArray.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace FrameWork::Res
{

bool AssetsDataList::Deserialize(IO::ByteArray& data, bool isEditorConfig)
{
    AssetsList.clear();
    data.ClearFailed();
    const uint16_t count = data.ReadUShort();
    if (data.Failed())
        return false;
    // Bounded by what the bytes can hold (two bytes per text at least), not by the count alone.
    AssetsList.reserve(std::min<size_t>(count, data.Remaining() / 2));
    for (uint16_t i = 0; i < count; ++i)
    {
        AssetDescriptor descriptor;
        descriptor.AssetName = data.ReadUTF();
        if (isEditorConfig)
            descriptor.Path = data.ReadUTF();
        if (data.Failed())
            return false;
        AssetsList.push_back(std::move(descriptor));
    }
    return true;
}

bool AssetsDataList::Serialize(IO::ByteArray& data, bool isEditorConfig) const
{
    if (AssetsList.size() > std::numeric_limits<uint16_t>::max())
        return false;
    data.Write(static_cast<uint16_t>(AssetsList.size()));
    for (const AssetDescriptor& descriptor : AssetsList)
    {
        if (!data.Write(descriptor.AssetName))
            return false;
        if (isEditorConfig && !data.Write(descriptor.Path))
            return false;
    }
    return true;
}

} // namespace FrameWork::Res
