#pragma once
// The script domain: the script types a client may call by name, and the registry of the delegate
// signatures, converters and adaptors that script code would exchange with native code. Its one
// implementation serves built-in classes only: the assembly asset is read as a manifest (data) that
// names registered classes; nothing is loaded as code. Main thread only.
//
// Manifest: UTF-8 text, at most kMaxManifestBytes, first line kManifestMarker, then one full class
// name a line (blank lines and lines starting with '#' ignored).
#include "framework/hotfix/ScriptTypes.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace FrameWork
{

// One registration of the delegate registry, in the order it was made.
struct DelegateDescriptor
{
    enum class Kind
    {
        Adaptor,
        MethodSignature,
        FunctionSignature,
        Converter,
        JsonBinding,
    };
    Kind kind = Kind::MethodSignature;
    // The types (a function's result last), the converter's target or the adaptor's interface.
    std::string text;

    bool operator==(const DelegateDescriptor&) const = default;
};

class DelegateRegistry
{
public:
    void Adaptor(std::string text) { Add(DelegateDescriptor::Kind::Adaptor, std::move(text)); }
    void RegisterMethodDelegate(std::string types) { Add(DelegateDescriptor::Kind::MethodSignature, std::move(types)); }
    void RegisterFunctionDelegate(std::string types)
    {
        Add(DelegateDescriptor::Kind::FunctionSignature, std::move(types));
    }
    void RegisterDelegateConvertor(std::string target) { Add(DelegateDescriptor::Kind::Converter, std::move(target)); }
    void JsonBinding(std::string text) { Add(DelegateDescriptor::Kind::JsonBinding, std::move(text)); }

    const std::vector<DelegateDescriptor>& Descriptors() const { return _descriptors; }

private:
    void Add(DelegateDescriptor::Kind kind, std::string text) { _descriptors.push_back({kind, std::move(text)}); }
    std::vector<DelegateDescriptor> _descriptors;
};

class IScriptDomain
{
public:
    virtual ~IScriptDomain() = default;

    // Every loaded script type, in manifest order.
    virtual std::vector<std::shared_ptr<const ScriptType>> GetTypes() const = 0;
    // Null when the domain has no such type.
    virtual std::shared_ptr<const ScriptType> FindType(std::string_view fullName) const = 0;
    // A new instance by the default constructor; null when the type has none.
    virtual std::unique_ptr<ScriptObject> Instantiate(const ScriptType& type) = 0;
    // Calls a method (self null for a static one). An exception of the method reaches the caller after
    // the invocation context is released.
    virtual std::any Invoke(const ScriptMethod& method, ScriptObject* self, std::span<const std::any> args) = 0;
    virtual DelegateRegistry& Delegates() = 0;
    // Invocation contexts held now (0 between calls).
    virtual int ActiveInvocations() const = 0;
};

class BuiltInScriptDomain final : public IScriptDomain
{
public:
    static constexpr const char* kManifestMarker = "corvid-script-manifest 1";
    static constexpr size_t kMaxManifestBytes = 64 * 1024;

    // The domain of a manifest; none, with the reason naming `assetName` in `error`, for anything that
    // is not a manifest of registered classes (a real script assembly included).
    static std::unique_ptr<BuiltInScriptDomain> FromManifest(std::span<const uint8_t> bytes,
                                                             std::string_view assetName, std::string& error);

    std::vector<std::shared_ptr<const ScriptType>> GetTypes() const override { return _types; }
    std::shared_ptr<const ScriptType> FindType(std::string_view fullName) const override;
    std::unique_ptr<ScriptObject> Instantiate(const ScriptType& type) override;
    std::any Invoke(const ScriptMethod& method, ScriptObject* self, std::span<const std::any> args) override;
    DelegateRegistry& Delegates() override { return _delegates; }
    int ActiveInvocations() const override { return _active; }

private:
    std::vector<std::shared_ptr<const ScriptType>> _types;
    DelegateRegistry _delegates;
    int _active = 0;
};

} // namespace FrameWork
