#pragma once
#include <vector>

namespace FrameWork
{

class MathExtends
{
public:
    // A new array of arr's elements followed by val's.
    template <typename T> static std::vector<T> AddRange(const std::vector<T>& arr, const std::vector<T>& val)
    {
        std::vector<T> result;
        result.reserve(arr.size() + val.size());
        result.insert(result.end(), arr.begin(), arr.end());
        result.insert(result.end(), val.begin(), val.end());
        return result;
    }
};

} // namespace FrameWork
