#pragma once
// A source of the localisation key table.
#include "framework/localization/LocalizeMeta.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace FrameWork::Localization
{

using LocalizeTable = std::map<std::string, LocalizeMeta, std::less<>>;

class ILocalizeParser
{
public:
    virtual ~ILocalizeParser() = default;
    // Language names in the table's column order.
    virtual const std::vector<std::string>& RegisterLanguage() const = 0;
    // The key table; none, with the reason in `error` when given, when the table is malformed.
    virtual std::optional<LocalizeTable> Deserialize(std::string* error = nullptr) const = 0;
};

} // namespace FrameWork::Localization
