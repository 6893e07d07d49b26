#pragma once
// The one place a serialisable type lists its fields. A component or record declares
//
//     void Fields(Engine::FieldVisitor& f)
//     {
//         f.Field("speed", speed);
//         f.Field("target", target);
//     }
//
// and the same list reads template files, scene files and settings assets. Supported field types:
// bool, int32, uint32, int64, float, double, std::string, Vector2/3/4, Quaternion, Color, enums (stored
// as integers), nested records that have their own Fields, std::vector of any of these, and references
// to objects or components of the same file (Ref<T>, see RefSlot.h).
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine
{

class Object;
class FieldVisitor;

template <typename T>
concept HasFields = requires(T& t, FieldVisitor& v)
{
    t.Fields(v);
};

// Receives the target of a reference field; implemented next to Ref<T> for each referenced type.
class ReferenceSlot
{
public:
    virtual ~ReferenceSlot() = default;
    // Takes the object or component that a file's local id names (nullptr for an explicit null).
    // Returns false when the target cannot be held by the field (wrong type).
    virtual bool Assign(Object* target) = 0;
    // What the field holds, for messages.
    virtual const char* TypeName() const = 0;
};

class FieldVisitor
{
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int32_t& value) = 0;
    virtual void Field(std::string_view name, uint32_t& value) = 0;
    virtual void Field(std::string_view name, int64_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vector2& value) = 0;
    virtual void Field(std::string_view name, Vector3& value) = 0;
    virtual void Field(std::string_view name, Vector4& value) = 0;
    virtual void Field(std::string_view name, Quaternion& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;

    template <typename E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value)
    {
        int64_t raw = static_cast<int64_t>(value);
        if (EnumField(name, raw))
            value = static_cast<E>(raw);
    }

    template <typename R>
    requires HasFields<R>
    void Field(std::string_view name, R& record)
    {
        RecordField(name, [&record](FieldVisitor& v) { record.Fields(v); });
    }

    template <typename T> void Field(std::string_view name, std::vector<T>& values)
    {
        ArrayField(
            name, values.size(), [&values](size_t n) { values.resize(n); },
            [&values](size_t i, FieldVisitor& v)
            {
                if constexpr (std::is_same_v<T, bool>)
                {
                    bool b = values[i];
                    v.Field({}, b);
                    values[i] = b;
                }
                else
                {
                    v.Field({}, values[i]);
                }
            });
    }

    // A reference to an object or component of the same file (defined in RefSlot.h).
    template <class T> void Field(std::string_view name, Ref<T>& ref);
    virtual void Reference(std::string_view name, ReferenceSlot& slot) = 0;

protected:
    // Returns true when `raw` was read and should be stored; the enum's range is the caller's.
    virtual bool EnumField(std::string_view name, int64_t& raw) = 0;
    virtual void RecordField(std::string_view name, const std::function<void(FieldVisitor&)>& fields) = 0;
    // `resize` sets the element count; `element` visits element i with a visitor whose Field calls
    // ignore the name and address that element.
    virtual void ArrayField(std::string_view name, size_t currentSize,
                            const std::function<void(size_t)>& resize,
                            const std::function<void(size_t, FieldVisitor&)>& element) = 0;
};

} // namespace Engine

#include "engine/assets/RefSlot.h"
