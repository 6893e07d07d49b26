#pragma once
// Composite formatting of "{0}", "{1,-5}", "{0:D2}", "{0:0.0}" format strings, rendered the way the
// invariant culture of the .NET runtime (Core 3.0 and later) renders them, so that texts, logs and
// tables written for that runtime come out byte for byte the same.
//
// Supported format specifiers: D, X/x, F/f, N/n (standard, optional precision), G/g/R/r without
// precision, and custom patterns made of '0', '#', '.', ',' (grouping), quoted literals and '\'
// escapes. Texts, booleans and characters ignore their format. Anything else is a format error.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace FrameWork
{

template <typename T>
concept HasToString = requires(const T& v)
{
    {
        v.ToString()
        } -> std::convertible_to<std::string>;
};

// One argument of a composite format. Holds numbers by value and texts by view (the caller's
// text outlives the call); objects with ToString() are turned into text at construction.
class FormatArg
{
public:
    enum class Kind : uint8_t
    {
        Signed,
        Unsigned,
        Single,
        Double,
        Bool,
        Char,
        Text,
    };

    FormatArg(bool v) : _kind(Kind::Bool) { _u = v ? 1 : 0; }
    FormatArg(char v) : _kind(Kind::Char) { _i = static_cast<unsigned char>(v); }
    FormatArg(char32_t v) : _kind(Kind::Char) { _i = static_cast<int64_t>(v); }
    FormatArg(float v) : _kind(Kind::Single) { _f = v; }
    FormatArg(double v) : _kind(Kind::Double) { _d = v; }
    FormatArg(const char* v) : _kind(Kind::Text), _text(v ? v : "") {}
    FormatArg(std::string_view v) : _kind(Kind::Text), _text(v) {}
    FormatArg(const std::string& v) : _kind(Kind::Text), _text(v) {}

    template <typename T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, bool>) FormatArg(T v)
        : _kind(Kind::Signed), _bits(static_cast<uint8_t>(sizeof(T) * 8))
    {
        _i = v;
    }

    template <typename T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
             !std::is_same_v<T, char> && !std::is_same_v<T, char32_t> && !std::is_same_v<T, char16_t> &&
             !std::is_same_v<T, char8_t>) FormatArg(T v)
        : _kind(Kind::Unsigned), _bits(static_cast<uint8_t>(sizeof(T) * 8))
    {
        _u = v;
    }

    // Enumerations format as their number.
    template <typename T>
    requires std::is_enum_v<T> FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}

    template <typename T>
    requires(HasToString<T> && !std::is_convertible_v<const T&, std::string_view>) FormatArg(const T& v)
        : _kind(Kind::Text), _owned(v.ToString())
    {
        _text = _owned;
    }

    FormatArg(const FormatArg& other) { *this = other; }
    FormatArg& operator=(const FormatArg& other)
    {
        _kind = other._kind;
        _bits = other._bits;
        _u = other._u;
        _owned = other._owned;
        _text = other._owned.empty() ? other._text : std::string_view(_owned);
        return *this;
    }

    Kind GetKind() const { return _kind; }
    int Bits() const { return _bits; }
    int64_t Signed() const { return _i; }
    uint64_t Unsigned() const { return _u; }
    float Single() const { return _f; }
    double Double() const { return _d; }
    std::string_view Text() const { return _text; }

private:
    Kind _kind = Kind::Text;
    uint8_t _bits = 64;
    union
    {
        int64_t _i;
        uint64_t _u = 0;
        float _f;
        double _d;
    };
    std::string_view _text;
    std::string _owned;
};

class StringFormat
{
public:
    // Appends the rendered text to out. On a malformed format (unbalanced braces, an index past the
    // arguments, a specifier the argument's type does not take) returns false; out then holds what
    // was rendered before the fault.
    static bool TryFormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args);

    // The rendered text, or the format text unchanged when it is malformed: a broken format in a log
    // line or a table must not take the caller down.
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args)
    {
        return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
    }

    // One value with one format specifier, like the value's ToString(format).
    static bool TryFormatValue(std::string& out, const FormatArg& value, std::string_view specifier);
    static std::string ToString(const FormatArg& value, std::string_view specifier = {});
};

// Format("{0}:{1:D2}", a, b)
template <typename... A> std::string Format(std::string_view format, const A&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(std::string_view())};
    return StringFormat::Format(format, std::span<const FormatArg>(list, sizeof...(A)));
}

} // namespace FrameWork
