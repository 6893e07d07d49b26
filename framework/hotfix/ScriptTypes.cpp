#include "framework/hotfix/ScriptTypes.h"

#include <map>

namespace FrameWork
{

namespace
{
std::map<std::string, std::shared_ptr<const ScriptType>, std::less<>>& Types()
{
    static std::map<std::string, std::shared_ptr<const ScriptType>, std::less<>> types;
    return types;
}
} // namespace

const ScriptMethod* ScriptType::FindMethod(std::string_view name, int parameterCount) const
{
    for (const ScriptMethod& method : methods)
        if (method.name == name && (parameterCount < 0 || method.parameterCount == static_cast<size_t>(parameterCount)))
            return &method;
    return nullptr;
}

void ScriptTypes::Add(ScriptType type)
{
    std::string name = type.fullName;
    Types()[std::move(name)] = std::make_shared<const ScriptType>(std::move(type));
}

void ScriptTypes::Unregister(std::string_view fullName)
{
    if (auto it = Types().find(fullName); it != Types().end())
        Types().erase(it);
}

std::shared_ptr<const ScriptType> ScriptTypes::Find(std::string_view fullName)
{
    const auto it = Types().find(fullName);
    return it == Types().end() ? nullptr : it->second;
}

} // namespace FrameWork
