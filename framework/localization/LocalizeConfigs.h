#pragma once
// The localisation settings asset ("Localize/Config/LocalizeConfig"): the languages the table
// carries, in column order. The two paths belong to the authoring tool and are not read here.
#include "engine/assets/FieldVisitor.h"

#include <memory>
#include <string>
#include <vector>

namespace FrameWork::Localization
{

class LocalizeConfigs
{
public:
    static constexpr const char* kAddress = "Localize/Config/LocalizeConfig";

    std::string ExcelFilePath;
    std::string OutFilePath;
    std::vector<std::string> RegisterLanguage;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("ExcelFilePath", ExcelFilePath);
        f.Field("OutFilePath", OutFilePath);
        f.Field("RegisterLanguage", RegisterLanguage);
    }

    // Loaded on first use and kept; an empty record when the asset is missing (its error is logged).
    static std::shared_ptr<const LocalizeConfigs> Instance();
    static void SetInstance(std::shared_ptr<const LocalizeConfigs> configs);
};

} // namespace FrameWork::Localization
