#pragma once
// Classes made by their full name: a class registers its factory under the name the settings use,
// and CreateDerivedInstance makes one only when it derives from the requested base.
//
//     ReflectUtility::Register<MyAgent>("Framework.Sdk.MyAgent");
//     auto agent = ReflectUtility::CreateDerivedInstance<SdkAgent>("Framework.Sdk.MyAgent");
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace FrameWork
{

// The root of every class that can be made by name.
class Reflectable
{
public:
    virtual ~Reflectable() = default;
};

class ReflectUtility
{
public:
    template <class T> static void Register(std::string_view fullName)
    {
        static_assert(std::is_base_of_v<Reflectable, T>, "registered classes derive from Reflectable");
        Add(fullName, [] { return std::unique_ptr<Reflectable>(new T()); });
    }
    static void Unregister(std::string_view fullName);

    // Null, with a logged error, for an empty name, an unknown class or one not derived from T.
    template <class T> static std::unique_ptr<T> CreateDerivedInstance(std::string_view derivedClassName)
    {
        std::unique_ptr<Reflectable> made = Make(derivedClassName);
        if (!made)
            return nullptr;
        if (T* derived = dynamic_cast<T*>(made.get()))
        {
            made.release();
            return std::unique_ptr<T>(derived);
        }
        NotDerived(derivedClassName, T::kClassName);
        return nullptr;
    }

private:
    static void Add(std::string_view fullName, std::function<std::unique_ptr<Reflectable>()> factory);
    static std::unique_ptr<Reflectable> Make(std::string_view fullName);
    static void NotDerived(std::string_view fullName, std::string_view baseName);
};

} // namespace FrameWork
