/*
 * Holds the settings of the interest scheme and computes send orders from the level ratios.
 * NumberOfSubdivisions selects which of the three order lists SendOrder hands out, and
 * AdjustSendOrder replaces that list with one built by AdjustDivisionOrder. The build works level
 * by level: the order of the levels above is spread evenly over a longer list whose remaining
 * slots go to the current level.
 */
#include "net/objects/interest/AOIManager.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "framework/log/LogUtils.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

void AOIManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("isMaster", isMaster);
    std::int32_t first = FIRST_GROUP_ID;
    f.Field("FIRST_GROUP_ID", first);
    FIRST_GROUP_ID = static_cast<std::uint8_t>(first);
    // The visitor gets a widened copy of the bytes, which is narrowed back afterwards, so entries
    // have to stay within 0 to 255.
    const auto orderField = [&f](std::string_view name, std::vector<std::uint8_t>& order)
    {
        std::vector<std::int32_t> entries(order.begin(), order.end());
        f.Field(name, entries);
        order.assign(entries.begin(), entries.end());
    };
    orderField("SUBDIVISION_FIRST_LEVEL_ORDER", SUBDIVISION_FIRST_LEVEL_ORDER);
    orderField("SUBDIVISION_SECOND_LEVEL_ORDER", SUBDIVISION_SECOND_LEVEL_ORDER);
    orderField("SUBDIVISION_THIRD_LEVEL_ORDER", SUBDIVISION_THIRD_LEVEL_ORDER);
    f.Field("NumberOfSubdivisions", NumberOfSubdivisions);
    f.Field("adjustSendRateDuringPlay", adjustSendRateDuringPlay);
    f.Field("FirstLevelInformationRatioLevel", FirstLevelInformationRatioLevel);
    f.Field("SecondLevelInformationRatioLevel", SecondLevelInformationRatioLevel);
    f.Field("ThirdLevelInformationRatioLevel", ThirdLevelInformationRatioLevel);
}

const std::vector<std::uint8_t>* AOIManager::SendOrder() const
{
    // The cast selects the non-const overload, which holds the switch; without it this call would
    // resolve to itself and recurse without end.
    return const_cast<AOIManager*>(this)->SendOrder();
}

std::vector<std::uint8_t>* AOIManager::SendOrder()
{
    switch (NumberOfSubdivisions)
    {
    case 1:
        return &SUBDIVISION_FIRST_LEVEL_ORDER;
    case 2:
        return &SUBDIVISION_SECOND_LEVEL_ORDER;
    case 3:
        return &SUBDIVISION_THIRD_LEVEL_ORDER;
    default:
        return nullptr;
    }
}

bool AOIManager::AdjustSendOrder()
{
    std::vector<std::uint8_t>* order = SendOrder();
    if (!order)
    {
        return false;
    }
    // Starting at level 1 means that the old order's entries do not influence the result. The list
    // is replaced only after a successful build, so a failure keeps the old order.
    std::vector<std::uint8_t> built = AdjustDivisionOrder(
        *order, NumberOfSubdivisions, 1,
        {FirstLevelInformationRatioLevel, SecondLevelInformationRatioLevel, ThirdLevelInformationRatioLevel});
    if (built.empty())
    {
        return false;
    }
    *order = std::move(built);
    std::string text = "Order {";
    for (const std::uint8_t entry : *order)
    {
        text += std::to_string(entry) + "|";
    }
    LogUtils::Log(text + "}");
    return true;
}

void AOIManager::OnBegin()
{
    LogUtils::Log("????" + std::to_string(FirstLevelInformationRatioLevel));
}

void AOIManager::LogFirstDivisionRatio() const
{
    LogUtils::Log("firstDivisionRatio " + std::to_string(FirstLevelInformationRatioLevel));
}

// Ratios act as cumulative shares. With target level 2 and ratios 25 and 50, level 1 reduces 25:50
// to 1:2 and gives {0, 1}; level 2 reduces 50:100 to 1:2 and gives {0, 2, 1, 2}. Level 0 then
// holds a quarter of the slots, and levels 0 and 1 together hold half.
std::vector<std::uint8_t> AdjustDivisionOrder(std::span<const std::uint8_t> existing,
                                              std::int32_t targetLevel, std::int32_t startingLevel,
                                              const std::array<std::int32_t, 3>& ratios)
{
    if (targetLevel < 1 || targetLevel > AOIManager::MAX_NUMBER_OF_SUBDIVISIONS || startingLevel < 1 ||
        startingLevel > targetLevel)
    {
        LogUtils::Error("AdjustDivisionOrder: levels " + std::to_string(startingLevel) + " to " +
                        std::to_string(targetLevel) + " are not between 1 and 3.");
        return {};
    }
    std::vector<std::uint8_t> built(existing.begin(), existing.end());
    for (std::int32_t level = startingLevel; level <= targetLevel; ++level)
    {
        std::int32_t r = ratios[static_cast<std::size_t>(level - 1)];
        std::int32_t d = level == targetLevel || level == 3 ? 100 : ratios[static_cast<std::size_t>(level)];
        // Only the ratios up to the target level are read, so those of deeper levels may stay 0.
        if (r <= 0 || d <= 0)
        {
            LogUtils::Error("AdjustDivisionOrder: the information ratio of every level up to " +
                            std::to_string(targetLevel) + " must be above 0.");
            return {};
        }
        const std::int32_t divisor = std::gcd(r, d);
        r /= divisor;
        d /= divisor;

        // Level 1 starts from r root entries and ignores the given order; that order matters only
        // when startingLevel is above 1.
        std::vector<std::uint8_t> base =
            level == 1 ? std::vector<std::uint8_t>(static_cast<std::size_t>(r), 0) : std::move(built);
        // Also keeps the modulo by the base length below from dividing by zero.
        if (base.empty())
        {
            LogUtils::Error("AdjustDivisionOrder: there is no order of level " + std::to_string(level - 1) +
                            " to build on.");
            return {};
        }
        std::size_t length = 0;
        if (base.size() < static_cast<std::size_t>(r))
        {
            // The original length is kept because the list grows in the loop. With r = 3, {0, 1}
            // is repeated into {0, 1, 0}.
            const std::size_t shorter = base.size();
            for (std::size_t i = shorter; i < static_cast<std::size_t>(r); ++i)
            {
                base.push_back(base[i % shorter]);
            }
            length = static_cast<std::size_t>(d);
        }
        else if (base.size() > static_cast<std::size_t>(r))
        {
            // A base longer than r stands for several rounds of the ratio, so the length grows by
            // the whole rounds: 2 entries at 1:2 give 4 slots.
            length = base.size() / static_cast<std::size_t>(r) * static_cast<std::size_t>(d);
            r = static_cast<std::int32_t>(base.size());
        }
        else
        {
            length = static_cast<std::size_t>(d);
        }

        std::vector<std::uint8_t> result(length, static_cast<std::uint8_t>(level));
        const std::size_t step = length / static_cast<std::size_t>(r);
        const std::size_t remainder = length % static_cast<std::size_t>(r);
        float k = 0.0f;
        for (std::size_t i = 0; i < base.size(); ++i)
        {
            // Entries lie step slots apart, and k adds the slots left over by the division. With r
            // = 2 and d = 5, step is 2 and the remainder 1, so the entries land on 0 and 3: {0, 1,
            // 1, 0, 1}.
            const std::size_t index = std::min(static_cast<std::size_t>(k), remainder) + i * step;
            // When the share falls from one level to the next, the result can be shorter than the
            // base. At 50 against 25 there is one slot for two entries, and the second is dropped.
            if (index < result.size())
            {
                result[index] = base[i];
            }
            // Moves k on in proportion to the entries placed, which spreads the leftover slots
            // over the list. With no remainder the loop does not run.
            while (k < static_cast<float>(remainder) &&
                   !(k / static_cast<float>(remainder) >
                     static_cast<float>(i) / static_cast<float>(base.size())))
            {
                k += 1.0f;
            }
        }
        built = std::move(result);
    }
    return built;
}

} // namespace Corvid::Network
