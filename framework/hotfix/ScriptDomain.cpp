#include "framework/hotfix/ScriptDomain.h"

#include <set>

namespace FrameWork
{

namespace
{
std::string_view Trim(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

// Holds one invocation context for the length of a call, also when the call throws.
class InvocationScope
{
public:
    explicit InvocationScope(int& active) : _active(active) { ++_active; }
    ~InvocationScope() { --_active; }
    InvocationScope(const InvocationScope&) = delete;
    InvocationScope& operator=(const InvocationScope&) = delete;

private:
    int& _active;
};
} // namespace

std::unique_ptr<BuiltInScriptDomain> BuiltInScriptDomain::FromManifest(std::span<const uint8_t> bytes,
                                                                       std::string_view assetName,
                                                                       std::string& error)
{
    const std::string name(assetName);
    if (bytes.size() > kMaxManifestBytes)
    {
        error = "script asset " + name + " refused: larger than " + std::to_string(kMaxManifestBytes) + " bytes";
        return nullptr;
    }
    if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z')
    {
        error = "script asset " + name + " refused: a code assembly; only a manifest of built-in classes is served";
        return nullptr;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.find('\0') != std::string_view::npos)
    {
        error = "script asset " + name + " refused: not a text manifest";
        return nullptr;
    }
    auto domain = std::unique_ptr<BuiltInScriptDomain>(new BuiltInScriptDomain());
    std::set<std::string, std::less<>> seen;
    bool marker = false;
    size_t at = 0;
    int lineNumber = 0;
    while (at < text.size())
    {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        if (!marker)
        {
            if (line != kManifestMarker)
            {
                error = "script asset " + name + " refused: no manifest marker";
                return nullptr;
            }
            marker = true;
            continue;
        }
        if (line.empty() || line.front() == '#')
            continue;
        std::shared_ptr<const ScriptType> type = ScriptTypes::Find(line);
        if (!type)
        {
            error = "script asset " + name + " refused: line " + std::to_string(lineNumber) + " names " +
                    std::string(line) + ", which is no built-in script type";
            return nullptr;
        }
        if (seen.insert(std::string(line)).second)
            domain->_types.push_back(std::move(type));
    }
    if (!marker)
    {
        error = "script asset " + name + " refused: no manifest marker";
        return nullptr;
    }
    if (domain->_types.empty())
    {
        error = "script asset " + name + " refused: names no script type";
        return nullptr;
    }
    return domain;
}

std::shared_ptr<const ScriptType> BuiltInScriptDomain::FindType(std::string_view fullName) const
{
    for (const auto& type : _types)
        if (type->fullName == fullName)
            return type;
    return nullptr;
}

std::unique_ptr<ScriptObject> BuiltInScriptDomain::Instantiate(const ScriptType& type)
{
    if (!type.create)
        return nullptr;
    InvocationScope scope(_active);
    return type.create();
}

std::any BuiltInScriptDomain::Invoke(const ScriptMethod& method, ScriptObject* self, std::span<const std::any> args)
{
    InvocationScope scope(_active);
    return method.invoke(method.isStatic ? nullptr : self, args);
}

} // namespace FrameWork
