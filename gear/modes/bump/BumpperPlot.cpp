/*
 * Turns a plot into a list of steps and a step's code into the gates that launch. Gates run from 0
 * to 23, six to an edge, with edges 0 and 1 facing each other and likewise 2 and 3. Codes 0 to 2
 * name an edge whose bulls start together, 3 to 5 the same edges with a pause between bulls, and
 * two further codes draw one gate on each of edges 0 to 2 from a fixed table. Draw and BullDelay
 * must be given the same code, since one picks the gates and the other their spacing.
 */
#include "gear/modes/bump/BumpperPlot.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/services/Random.h"

#include <algorithm>

namespace Wobbly
{

void BumpperCase::Fields(Engine::FieldVisitor& f)
{
    f.Field("bumpperCaseType", bumpperCaseType);
    f.Field("interval", interval);
    f.Field("bumpperNum", bumpperNum);
    f.Field("bumppingTime", bumppingTime);
    // Listed with the settings although AppendCaseSteps overwrites it: the value present before
    // the first draw bars that edge from opening the case.
    f.Field("lastEdge", lastEdge);
}

// Keeps the cases that still fit, drops the rest from the end and fills new places with defaults.
// A negative count is taken as 0.
void BumpperPlot::RebuildBumpperCase(int32_t count)
{
    bumpperCases.resize(static_cast<size_t>(std::max(count, 0)));
}

void BumpperPlot::Fields(Engine::FieldVisitor& f)
{
    f.Field("bumpperCases", bumpperCases);
}

void BumpperList::Fields(Engine::FieldVisitor& f)
{
    f.Field("list", list);
}

bool GateSet::Contains(int32_t gate) const
{
    const auto view = View();
    return std::find(view.begin(), view.end(), gate) != view.end();
}

namespace BumpGates
{
namespace
{
// Rows 9 and 12 are equal: that set is drawn twice as often.
constexpr std::array<std::array<int32_t, 3>, kThreeEdgeRows> kThreeEdgeTable{{
    {101, 206, 306}, {101, 204, 305}, {101, 203, 306}, {101, 202, 303}, {102, 205, 305},
    {102, 204, 306}, {102, 204, 305}, {102, 203, 306}, {103, 205, 305}, {103, 205, 301},
    {103, 204, 306}, {103, 205, 305}, {104, 203, 306}, {104, 203, 302}, {104, 203, 301},
    {104, 202, 302}, {105, 202, 303}, {105, 202, 302}, {105, 202, 301}, {106, 205, 304},
}};

GateSet Positions(int32_t edge, std::initializer_list<int32_t> positions)
{
    GateSet set;
    for (int32_t position : positions)
        set.Add(GateOf(edge, position));
    return set;
}
} // namespace

// Both numbers count from 0: edge 2, position 3 is gate 15. The range is not checked.
int32_t GateOf(int32_t edge, int32_t position)
{
    return edge * kGatesPerEdge + position;
}

// Applying it twice gives the gate back: 15 lies on edge 2 and maps to 21, and 21 on edge 3 maps
// to 15. Anything outside the gates gives -1.
int32_t OppositeGate(int32_t gate)
{
    if (gate < 0 || gate >= kGateCount)
        return -1;
    const bool firstOfPair = (gate / kGatesPerEdge) % 2 == 0;
    return firstOfPair ? gate + kGatesPerEdge : gate - kGatesPerEdge;
}

const std::array<int32_t, 3>& ThreeEdgeCodes(int32_t row)
{
    // A row outside the table is moved to the nearest end instead of reading past it.
    return kThreeEdgeTable[static_cast<size_t>(std::clamp(row, 0, kThreeEdgeRows - 1))];
}

int32_t GateOfCode(int32_t code)
{
    // Codes count edge and position from 1, as edge * 100 + position; the 7 removes one edge of
    // six and one position. Code 206 gives 6 + 12 - 7 = 11, which is edge 1, position 5.
    return code % 100 + (code / 100) * kGatesPerEdge - 7;
}

GateSet ThreeEdgeRow(int32_t row)
{
    GateSet set;
    for (int32_t code : ThreeEdgeCodes(row))
        set.Add(GateOfCode(code));
    return set;
}

// Counts outside 1 to 6 give an empty set, for which a launch announces nothing.
GateSet EdgeSet(int32_t edge, int32_t count)
{
    switch (count)
    {
    case 1:
    case 2:
    case 3:
    {
        GateSet positions;
        // Repeats are thrown away until enough distinct positions are found, which must end
        // because at most three of six are wanted. The order drawn is kept, and it is the order in
        // which the bulls of an interval step start.
        while (positions.size < count)
        {
            const int32_t position = Engine::Random::Range(0, kGatesPerEdge);
            if (!positions.Contains(position))
                positions.Add(position);
        }
        GateSet set;
        for (int32_t position : positions.View())
            set.Add(GateOf(edge, position));
        return set;
    }
    case 4:
    {
        // One number chooses among five patterns of about equal chance, and each keeps both end
        // positions 0 and 5. A value of 0.5 fails the first two tests and takes {0, 3, 4, 5}.
        const float u = Engine::Random::Value();
        if (u > 0.8f)
            return Positions(edge, {0, 1, 2, 5});
        if (u > 0.6f)
            return Positions(edge, {0, 1, 4, 5});
        if (u > 0.4f)
            return Positions(edge, {0, 3, 4, 5});
        if (u > 0.2f)
            return Positions(edge, {0, 2, 4, 5});
        return Positions(edge, {0, 2, 3, 5});
    }
    case 5:
        // Leaves exactly one gap, at position 2 or 3 with about equal chance.
        return Positions(edge, {0, 1, Engine::Random::Value() > 0.5f ? 3 : 2, 4, 5});
    case 6:
        return Positions(edge, {0, 1, 2, 3, 4, 5});
    default:
        return {};
    }
}

GateSet ThreeEdgeSet()
{
    return ThreeEdgeRow(Engine::Random::Range(0, kThreeEdgeRows));
}

// Must accept the same codes as Draw, which answers any other with an empty set.
bool HasGenerator(int32_t code)
{
    return (code >= 0 && code <= 5) || code == kThreeEdgeCode || code == kThreeEdgeIntervalCode;
}

GateSet Draw(int32_t code, int32_t count)
{
    if (code >= 0 && code <= 2)
        return EdgeSet(code, count);
    if (code >= 3 && code <= 5)
        return EdgeSet(code - 3, count);
    // The count is ignored here, as a table row always names three gates.
    if (code == kThreeEdgeCode || code == kThreeEdgeIntervalCode)
        return ThreeEdgeSet();
    return {};
}

float BullDelay(int32_t code, float normalInterval, float triInterval)
{
    if (code >= 3 && code <= 5)
        return normalInterval;
    if (code == kThreeEdgeIntervalCode)
        return triInterval;
    return 0.0f;
}

// Adds the steps of one case to the end of the list and remembers the edge it finished on. The
// triDir kinds return early and leave lastEdge as it was.
void AppendCaseSteps(BumpperCase& bumpperCase, std::vector<BumpStep>& steps)
{
    switch (bumpperCase.bumpperCaseType)
    {
    case BumpperCaseType::triDir:
        steps.push_back({kThreeEdgeCode, 3});
        return;
    case BumpperCaseType::triDirInterval:
        steps.push_back({kThreeEdgeIntervalCode, 3});
        return;
    case BumpperCaseType::normal:
    case BumpperCaseType::normalInterval:
        break;
    }
    // A uniform permutation of the edges 0-2, redrawn while it starts on the case's last edge.
    std::array<int32_t, 3> p{0, 1, 2};
    // A lastEdge outside 0 to 2 bars nothing, so the first permutation is then accepted.
    do
    {
        p = {0, 1, 2};
        // The upper bound of Range is exclusive, so i + 1 lets an element stay in place; without
        // that the permutations would not be equally likely.
        for (int32_t i = 2; i > 0; --i)
            std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(Engine::Random::Range(0, i + 1))]);
    } while (p[0] == bumpperCase.lastEdge);
    std::vector<int32_t> edges;
    switch (bumpperCase.bumppingTime)
    {
    case 1:
        edges = {p[0]};
        break;
    case 2:
        edges = {p[0], p[1]};
        break;
    case 3:
        edges = {p[0], p[1], p[2]};
        break;
    case 4:
        // The first edge comes twice in a row: p = {2, 0, 1} gives 2, 2, 0, 1.
        edges = {p[0], p[0], p[1], p[2]};
        break;
    default:
        // From 5 upwards each step uses edge 0. The max keeps a negative number from turning into
        // a huge size, so it yields no steps.
        edges.assign(static_cast<size_t>(std::max(bumpperCase.bumppingTime, 0)), 0);
        break;
    }
    // Moves edges 0 to 2 to codes 3 to 5, for which BullDelay returns the normal interval.
    const int32_t shift = bumpperCase.bumpperCaseType == BumpperCaseType::normalInterval ? 3 : 0;
    for (int32_t edge : edges)
        steps.push_back({edge + shift, bumpperCase.bumpperNum});
    // Stored without the shift, because it is compared with plain edge numbers on the next draw.
    if (!edges.empty())
        bumpperCase.lastEdge = edges.back();
}

// Cases keep their order, and each remembers only its own last edge, so two neighbouring cases may
// meet on the same edge.
std::vector<BumpStep> GetEdgeBumpperNumList(BumpperPlot& plot)
{
    std::vector<BumpStep> steps;
    for (BumpperCase& bumpperCase : plot.bumpperCases)
        AppendCaseSteps(bumpperCase, steps);
    return steps;
}

} // namespace BumpGates
} // namespace Wobbly
