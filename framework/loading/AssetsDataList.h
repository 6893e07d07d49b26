#pragma once
// A list of asset names in the byte layout of the data files: a 16-bit count, then each name as a text
// (16-bit byte count and the scrambled UTF-8 bytes) and, in the editor's variant of the list, its path.
#include <string>
#include <vector>

namespace FrameWork::IO
{
class ByteArray;
}

namespace FrameWork::Res
{

struct AssetDescriptor
{
    std::string AssetName;
    // Only in the editor's variant.
    std::string Path;

    bool operator==(const AssetDescriptor&) const = default;
};

class AssetsDataList
{
public:
    std::vector<AssetDescriptor> AssetsList;

    // Empties the list and reads it; false when the bytes end early (the list then holds what was read
    // whole).
    bool Deserialize(IO::ByteArray& data, bool isEditorConfig);
    // False when the list has more than 65535 entries or a text is too long (nothing sensible is written).
    bool Serialize(IO::ByteArray& data, bool isEditorConfig) const;
};

} // namespace FrameWork::Res
