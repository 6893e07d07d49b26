#pragma once
// Reads the binary localisation table: a signed 32-bit entry count, then per entry a 32-bit number
// (ignored), the key as a text, and one text per registered language in list order. The table carries
// no language names: reader and writer must use the same list.
#include "framework/localization/ILocalizeParser.h"

#include <cstdint>
#include <span>

namespace FrameWork::Localization
{

class BytesLocalizeParser final : public ILocalizeParser
{
public:
    BytesLocalizeParser(std::vector<uint8_t> bytes, std::vector<std::string> registerLanguage)
        : _bytes(std::move(bytes)), _registerLanguage(std::move(registerLanguage))
    {
    }

    const std::vector<std::string>& RegisterLanguage() const override { return _registerLanguage; }
    // Fails (never throws) on a table cut short or a repeated key. A language listed twice takes the
    // later column's text.
    std::optional<LocalizeTable> Deserialize(std::string* error = nullptr) const override;

private:
    std::vector<uint8_t> _bytes;
    std::vector<std::string> _registerLanguage;
};

} // namespace FrameWork::Localization
