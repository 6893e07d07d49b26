#include "framework/localization/LocalizeBase.h"

#include "framework/localization/LocalizeManager.h"
#include "framework/localization/LocalizeValidateManager.h"

namespace FrameWork::Localization
{

void LocalizeBase::OnCreated()
{
    LocalizeValidateManager::Register(this);
}

void LocalizeBase::OnDestroyed()
{
    LocalizeValidateManager::UnRegister(this);
}

void LocalizeBase::SetText(std::vector<LocalizeParam> params)
{
    Params = std::move(params);
    SetLocalize();
}

std::string LocalizeBase::LookUp(SystemLanguage language) const
{
    if (!Params || Params->empty())
        return LocalizeManager::GetLangWith(LocalizeKey, language, {}, false);
    std::vector<FormatArg> args;
    args.reserve(Params->size());
    for (const LocalizeParam& p : *Params)
        args.push_back(std::visit([](const auto& v) { return FormatArg(v); }, p));
    return LocalizeManager::GetLangWith(LocalizeKey, language, args, true);
}

} // namespace FrameWork::Localization
