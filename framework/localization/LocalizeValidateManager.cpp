#include "framework/localization/LocalizeValidateManager.h"

#include <algorithm>

namespace FrameWork::Localization
{
namespace
{
std::vector<ILocalizable*>& Items()
{
    static std::vector<ILocalizable*> items;
    return items;
}
} // namespace

void LocalizeValidateManager::Register(ILocalizable* item)
{
    auto& items = Items();
    if (item != nullptr && std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(item);
}

void LocalizeValidateManager::UnRegister(ILocalizable* item)
{
    auto& items = Items();
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

const std::vector<ILocalizable*>& LocalizeValidateManager::Localize()
{
    return Items();
}

void LocalizeValidateManager::Clear()
{
    Items().clear();
}

void LocalizeValidateManager::RefreshAll()
{
    const std::vector<ILocalizable*> snapshot = Items();
    for (ILocalizable* item : snapshot)
    {
        const auto& live = Items();
        if (std::find(live.begin(), live.end(), item) != live.end())
            item->SetLocalize();
    }
}

} // namespace FrameWork::Localization
