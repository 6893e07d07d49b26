#include "framework/localization/BytesLocalizeParser.h"

#include "framework/io/ByteArray.h"

namespace FrameWork::Localization
{

std::optional<LocalizeTable> BytesLocalizeParser::Deserialize(std::string* error) const
{
    IO::ByteArray data(_bytes);
    const int32_t count = data.ReadInt();
    LocalizeTable table;
    const auto fail = [&](std::string reason) -> std::optional<LocalizeTable>
    {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    // Every entry takes at least its number and the key's length, so the loop ends with the data.
    for (int32_t i = 0; i < count && !data.Failed(); ++i)
    {
        data.ReadInt();
        LocalizeMeta meta(data.ReadUTF());
        for (const std::string& language : _registerLanguage)
            meta.Insert(language, data.ReadUTF());
        if (data.Failed())
            return fail("localisation table: entry " + std::to_string(i) + " of " + std::to_string(count) +
                        " runs past the end of the data");
        const std::string key = meta.Key();
        if (!table.emplace(key, std::move(meta)).second)
            return fail("localisation table: repeated key \"" + key + "\"");
    }
    if (data.Failed())
        return fail("localisation table: the entry count is cut short");
    return table;
}

} // namespace FrameWork::Localization
