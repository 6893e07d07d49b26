#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace Corvid::Network
{

// Settings of an area-of-interest scheme: the first group id, how many cell levels lie below the
// root, and per level count the send order (each entry a level index, 0 = root) that says which
// group of its cell path a controlled object's update goes to at each pass.
class AOIManager : public Engine::Component
{
public:
    static constexpr const char* TypeName = "AOIManager";
    static constexpr std::int32_t MAX_NUMBER_OF_ALLOWED_CELLS = 250;
    static constexpr std::int32_t MAX_NUMBER_OF_SUBDIVISIONS = 3;

    bool isMaster = false;
    std::uint8_t FIRST_GROUP_ID = 1;
    std::vector<std::uint8_t> SUBDIVISION_FIRST_LEVEL_ORDER;
    std::vector<std::uint8_t> SUBDIVISION_SECOND_LEVEL_ORDER;
    std::vector<std::uint8_t> SUBDIVISION_THIRD_LEVEL_ORDER;
    std::int32_t NumberOfSubdivisions = 0;
    bool adjustSendRateDuringPlay = false;
    std::int32_t FirstLevelInformationRatioLevel = 0;
    std::int32_t SecondLevelInformationRatioLevel = 0;
    std::int32_t ThirdLevelInformationRatioLevel = 0;

    void Fields(Engine::FieldVisitor& f);

    // The send order of the configured level count (1 to 3); null for any other count.
    const std::vector<std::uint8_t>* SendOrder() const;
    std::vector<std::uint8_t>* SendOrder();
    // Rebuilds the send order of the configured level count from the level ratios and logs it.
    // False when a ratio is 0 or below or the level count has no order.
    bool AdjustSendOrder();

    void OnBegin() override;
    // The debug command's line.
    void LogFirstDivisionRatio() const;
};

// Builds a send order from the levels' update shares: for each level from `startingLevel` to
// `targetLevel`, the level's entries are spread among the next level's in the ratio of their
// shares (the last level against 100). `ratios` holds the shares of levels 1 to 3. Empty, with an
// error logged, when a share it needs is 0 or below (the build divides by it).
std::vector<std::uint8_t> AdjustDivisionOrder(std::span<const std::uint8_t> existing,
                                              std::int32_t targetLevel, std::int32_t startingLevel,
                                              const std::array<std::int32_t, 3>& ratios);

} // namespace Corvid::Network
