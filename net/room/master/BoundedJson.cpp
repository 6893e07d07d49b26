/*
 * Turns JSON text into a value while holding it to limits on depth, value count, elements per
 * container and string length. ParseBoundedJson runs the library's SAX parser over a
 * BoundedBuilder, whose handlers add each value to a tree and return false to stop at the first
 * broken limit. The builder writes its reason into the caller's error string, and the tree is
 * handed out only after a complete parse. DumpJson goes the other way.
 */
#include "net/room/master/BoundedJson.h"

#include <vector>

namespace Corvid::Network::Models
{

namespace
{

// Builds the value like the library's own tree builder, refusing as soon as a bound is crossed.
// The library's SAX parser keeps its nesting on a heap stack, so depth costs no recursion.
class BoundedBuilder
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    BoundedBuilder(const JsonLimits& limits, std::string& error) : _limits(limits), _error(error) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return Add(Json(value)); }
    bool string(string_t& value)
    {
        if (value.size() > _limits.maxStringBytes)
        {
            return Fail("a string is longer than " + std::to_string(_limits.maxStringBytes) + " bytes");
        }
        return Add(Json(std::move(value)));
    }
    bool binary(binary_t&) { return Fail("binary values are not JSON text"); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& name)
    {
        if (name.size() > _limits.maxStringBytes)
        {
            return Fail("a key is longer than " + std::to_string(_limits.maxStringBytes) + " bytes");
        }
        // Creates the member, or finds it when the name came before, so the value that follows
        // overwrites the earlier one: {"a":1,"a":2} gives a = 2, though both values count against
        // the limits.
        _member = &(*_stack.back())[name];
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e)
    {
        if (_error.empty())
        {
            _error = "not JSON at byte " + std::to_string(position) + ": " + e.what();
        }
        return false;
    }

    Json root;

private:
    bool Fail(std::string reason)
    {
        _error = std::move(reason);
        return false;
    }

    // A value counts once for the whole text and once for the container it stands in, and
    // containers are values too. [1,[2,3]] makes five values, with two elements in each array.
    // Open calls this before it pushes the new container, so that one counts towards its parent
    // and not itself.
    bool Count()
    {
        if (++_values > _limits.maxValues)
        {
            return Fail("more than " + std::to_string(_limits.maxValues) + " values");
        }
        if (!_counts.empty() && ++_counts.back() > _limits.maxElements)
        {
            return Fail("more than " + std::to_string(_limits.maxElements) +
                        " elements in one object or array");
        }
        return true;
    }

    // Returns the address of the stored value, which Open keeps on the stack. Only the innermost
    // container grows, so the addresses of the containers around it stay valid although an array
    // moves its elements when it grows.
    Json* Place(Json value)
    {
        if (_stack.empty())
        {
            root = std::move(value);
            return &root;
        }
        Json& parent = *_stack.back();
        if (parent.is_array())
        {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *_member = std::move(value);
        return _member;
    }

    bool Add(Json value)
    {
        if (!Count())
        {
            return false;
        }
        Place(std::move(value));
        return true;
    }

    bool Open(Json container)
    {
        // With maxDepth 32 the 32nd nested container still opens and the 33rd fails; plain values
        // add no depth.
        if (_stack.size() + 1 > _limits.maxDepth)
        {
            return Fail("nested deeper than " + std::to_string(_limits.maxDepth));
        }
        if (!Count())
        {
            return false;
        }
        _stack.push_back(Place(std::move(container)));
        _counts.push_back(0);
        return true;
    }

    bool Close()
    {
        _stack.pop_back();
        _counts.pop_back();
        return true;
    }

    const JsonLimits& _limits;
    std::string& _error;
    std::vector<Json*> _stack;
    std::vector<std::size_t> _counts;
    Json* _member = nullptr;
    std::size_t _values = 0;
};

} // namespace

std::optional<Json> ParseBoundedJson(std::string_view text, std::string& error, const JsonLimits& limits)
{
    error.clear();
    BoundedBuilder builder(limits, error);
    bool parsed = false;
    try
    {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return std::nullopt;
    }
    if (!parsed)
    {
        if (error.empty())
        {
            error = "not JSON";
        }
        return std::nullopt;
    }
    // builder.root is a member, so without the move the whole tree would be copied.
    return std::move(builder.root);
}

std::string DumpJson(const Json& value)
{
    // The -1 keeps the text on one line, and the false leaves non-ASCII characters as UTF-8
    // instead of escaping them.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace Corvid::Network::Models
