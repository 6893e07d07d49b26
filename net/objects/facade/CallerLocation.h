#pragma once
// The calling site of a function, taken as a default argument.
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace Corvid::Network
{

#if defined(__cpp_lib_source_location)
using CallerLocation = std::source_location;
#else
// Clang 14 with libstdc++ 12 has no std::source_location; the builtins give the same fields, the
// function without its class.
class CallerLocation
{
public:
    static constexpr CallerLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE()) noexcept
    {
        CallerLocation location;
        location._file = file;
        location._function = function;
        location._line = line;
        return location;
    }
    constexpr const char* file_name() const noexcept { return _file; }
    constexpr const char* function_name() const noexcept { return _function; }
    constexpr unsigned line() const noexcept { return _line; }
    constexpr unsigned column() const noexcept { return 0; }

private:
    const char* _file = "";
    const char* _function = "";
    unsigned _line = 0;
};
#endif

} // namespace Corvid::Network
