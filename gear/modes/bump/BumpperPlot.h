#pragma once
// The bull waves as levels author them and the tables that turn them into gates. Gates are numbered
// 0 to 23: four edges of six gates, gate = edge x 6 + position. Edges 0 and 1 face each other, and so
// do edges 2 and 3. A plot is a list of cases; each case produces step rows (edge code, bull count),
// and each row's code picks a gate-set generator (an edge, or one gate on each of three edges).
// Draws come from the engine's shared generator. Main thread only.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

enum class BumpperCaseType : int32_t
{
    normal = 0,
    triDir = 1,
    triDirInterval = 2,
    normalInterval = 3,
};

struct BumpperCase
{
    BumpperCaseType bumpperCaseType = BumpperCaseType::normal;
    float interval = 0.5f; // authored, unused
    int32_t bumpperNum = 1;
    int32_t bumppingTime = 2;
    // The last edge this case produced; the next production starts on another one.
    int32_t lastEdge = 0;

    void Fields(Engine::FieldVisitor& f);
};

struct BumpperPlot
{
    std::vector<BumpperCase> bumpperCases;

    // Resizes to `count` cases, keeping the existing ones in order.
    void RebuildBumpperCase(int32_t count);
    void Fields(Engine::FieldVisitor& f);
};

// The plots one wave draws from.
struct BumpperList
{
    std::vector<BumpperPlot> list;
    void Fields(Engine::FieldVisitor& f);
};

// One step of a wave: an edge code and a bull count.
struct BumpStep
{
    int32_t edge = 0;
    int32_t count = 0;
    bool operator==(const BumpStep&) const = default;
};

// Up to six gates, in launch order.
struct GateSet
{
    std::array<int32_t, 6> gates{};
    int32_t size = 0;

    void Add(int32_t gate) { gates[static_cast<size_t>(size++)] = gate; }
    bool Contains(int32_t gate) const;
    std::span<const int32_t> View() const { return {gates.data(), static_cast<size_t>(size)}; }
};

namespace BumpGates
{
constexpr int32_t kGateCount = 24;
constexpr int32_t kGatesPerEdge = 6;
constexpr int32_t kThreeEdgeRows = 20;
constexpr int32_t kThreeEdgeCode = 8;
constexpr int32_t kThreeEdgeIntervalCode = 9;

int32_t GateOf(int32_t edge, int32_t position);
// g + 6 for gates 0-5 and 12-17, g - 6 for 6-11 and 18-23; -1 outside 0-23.
int32_t OppositeGate(int32_t gate);
// The three codes of row `row` (0 to 19): side x 100 + place.
const std::array<int32_t, 3>& ThreeEdgeCodes(int32_t row);
// (code mod 100) + (code div 100) x 6 - 7.
int32_t GateOfCode(int32_t code);
GateSet ThreeEdgeRow(int32_t row);
// One draw of the edge-set generator; no gate for a count outside 1 to 6.
GateSet EdgeSet(int32_t edge, int32_t count);
// One row of the three-edge table, drawn uniformly.
GateSet ThreeEdgeSet();
// Whether a step code names a gate-set generator (0 to 5, 8 and 9).
bool HasGenerator(int32_t code);
// One draw of the code's generator (empty without one).
GateSet Draw(int32_t code, int32_t count);
// The delay between the bulls of a step with this code.
float BullDelay(int32_t code, float normalInterval, float triInterval);

// The rows a case produces (appended to `steps`); updates the case's `lastEdge`.
void AppendCaseSteps(BumpperCase& bumpperCase, std::vector<BumpStep>& steps);
// The rows of every case of the plot, in order.
std::vector<BumpStep> GetEdgeBumpperNumList(BumpperPlot& plot);
} // namespace BumpGates

} // namespace Wobbly
