#include "framework/badword/WorldFilterManager.h"

#include "engine/services/Log.h"
#include "framework/badword/Utf16Text.h"
#include "framework/loading/ResourceLoader.h"

namespace FrameWork
{
namespace
{
StringSearch& TheSearch()
{
    static StringSearch search;
    return search;
}
} // namespace

std::shared_ptr<Engine::AsyncOperation> WorldFilterManager::Register()
{
    return ResourceLoader::LoadAsync<ResourceLoader::Bytes>(
        kAssetAddress,
        [](std::shared_ptr<const ResourceLoader::Bytes> bytes)
        {
            if (!bytes)
            {
                Engine::Log::Error("bad-word tables: the asset BadWord cannot be loaded");
                return;
            }
            if (!TheSearch().Load(*bytes))
                Engine::Log::Error("bad-word tables: the asset BadWord is malformed");
        });
}

bool WorldFilterManager::HadBadWord(std::string_view text)
{
    if (text.empty())
        return false;
    return TheSearch().ContainsAny(Utf16Text::FromUtf8(text));
}

std::string WorldFilterManager::Filter(std::string_view text)
{
    if (text.empty())
        return {};
    const std::u16string units = Utf16Text::FromUtf8(text);
    const std::u16string masked = TheSearch().Replace(units, u'*');
    // An untouched text is handed back byte for byte (invalid UTF-8 in it stays as it was).
    return masked == units ? std::string(text) : Utf16Text::ToUtf8(masked);
}

const StringSearch& WorldFilterManager::Search()
{
    return TheSearch();
}

void WorldFilterManager::Reset()
{
    TheSearch() = StringSearch{};
}

} // namespace FrameWork
