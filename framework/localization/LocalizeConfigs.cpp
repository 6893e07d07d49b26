#include "framework/localization/LocalizeConfigs.h"

#include "framework/loading/ResourceLoader.h"

namespace FrameWork::Localization
{
namespace
{
std::shared_ptr<const LocalizeConfigs>& Held()
{
    static std::shared_ptr<const LocalizeConfigs> held;
    return held;
}
} // namespace

std::shared_ptr<const LocalizeConfigs> LocalizeConfigs::Instance()
{
    auto& held = Held();
    if (!held)
    {
        held = ResourceLoader::Load<LocalizeConfigs>(kAddress);
        if (!held)
            held = std::make_shared<const LocalizeConfigs>();
    }
    return held;
}

void LocalizeConfigs::SetInstance(std::shared_ptr<const LocalizeConfigs> configs)
{
    Held() = std::move(configs);
}

} // namespace FrameWork::Localization
