/*
 * Maps full class names to factories in one process-wide table. Register adds an entry through
 * Add, and CreateDerivedInstance calls Make and then checks the base class, reporting a mismatch
 * through NotDerived.
 */
#include "framework/sdk/ReflectUtility.h"

#include "framework/log/Log.h"

#include <map>

namespace FrameWork
{

namespace
{
// A function-local static exists from its first use, so registration works even during static
// initialisation. The transparent std::less<> lets find take a string_view without building a
// string.
std::map<std::string, std::function<std::unique_ptr<Reflectable>()>, std::less<>>& Classes()
{
    static std::map<std::string, std::function<std::unique_ptr<Reflectable>()>, std::less<>> classes;
    return classes;
}

// "Framework.Sdk.MyAgent" gives "MyAgent"; a name without a dot is returned whole.
std::string_view ShortName(std::string_view fullName)
{
    const size_t dot = fullName.rfind('.');
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}
} // namespace

void ReflectUtility::Add(std::string_view fullName, std::function<std::unique_ptr<Reflectable>()> factory)
{
    // Registering a name again replaces its earlier factory.
    Classes()[std::string(fullName)] = std::move(factory);
}

void ReflectUtility::Unregister(std::string_view fullName)
{
    auto it = Classes().find(fullName);
    if (it != Classes().end())
        Classes().erase(it);
}

std::unique_ptr<Reflectable> ReflectUtility::Make(std::string_view fullName)
{
    if (fullName.empty())
    {
        Framework::Log::Error("Null derivedClassName");
        return nullptr;
    }
    auto it = Classes().find(fullName);
    if (it == Classes().end() || !it->second)
    {
        Framework::Log::Error("Class " + std::string(fullName) + " not exist");
        return nullptr;
    }
    return it->second();
}

void ReflectUtility::NotDerived(std::string_view fullName, std::string_view baseName)
{
    Framework::Log::Error("Class " + std::string(ShortName(fullName)) + " not derived from " +
                          std::string(baseName));
}

} // namespace FrameWork
