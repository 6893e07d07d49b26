#pragma once
// A benchmark's samples of one figure (per frame, per call): mean, percentile and maximum.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace Bench
{

struct Series
{
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    double Mean() const
    {
        double sum = 0.0;
        for (double v : values)
            sum += v;
        return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
    }
    // The sample at fraction p of the sorted samples (0.99: the 99th percentile).
    double Percentile(double p) const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0
                              : sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))];
    }
    double Max() const { return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()); }
};

} // namespace Bench
