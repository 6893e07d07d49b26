#include "engine/assets/JsonFieldReader.h"

#include "engine/services/Log.h"

#include <cmath>
#include <limits>

namespace Engine
{

void LoadErrors::Add(std::string_view path, std::string_view message)
{
    if (messages_.size() >= kMaxKept)
    {
        ++dropped_;
        return;
    }
    std::string line = file_;
    line += ": ";
    if (!path.empty())
    {
        line += path;
        line += ": ";
    }
    line += message;
    messages_.push_back(std::move(line));
}

void LoadErrors::LogAll() const
{
    for (const std::string& m : messages_)
        Log::Error(m);
    if (dropped_ > 0)
        Log::Error(file_ + ": " + std::to_string(dropped_) + " more errors");
}

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string path, LoadErrors& errors,
                                 ReferenceResolver* references)
    : JsonFieldReader(&object, std::move(path), errors, references, false)
{
}

JsonFieldReader::JsonFieldReader(const nlohmann::json* element, std::string path, LoadErrors& errors,
                                 ReferenceResolver* references, bool isElement)
    : node_(element), path_(std::move(path)), errors_(errors), references_(references), isElement_(isElement)
{
    if (!isElement_ && !node_->is_object())
    {
        errors_.Add(path_, "expected an object of fields");
        node_ = nullptr;
    }
}

const nlohmann::json* JsonFieldReader::Find(std::string_view name) const
{
    if (node_ == nullptr)
        return nullptr;
    if (isElement_)
        return node_;
    const auto it = node_->find(name);
    return it != node_->end() ? &*it : nullptr;
}

std::string JsonFieldReader::PathOf(std::string_view name) const
{
    if (isElement_ || name.empty())
        return path_;
    if (path_.empty())
        return std::string(name);
    return path_ + "." + std::string(name);
}

void JsonFieldReader::Fail(std::string_view name, std::string_view message)
{
    errors_.Add(PathOf(name), message);
}

void JsonFieldReader::Field(std::string_view name, bool& value)
{
    const nlohmann::json* v = Find(name);
    if (v == nullptr)
        return;
    if (!v->is_boolean())
        return Fail(name, "expected true or false");
    value = v->get<bool>();
}

template <typename I> void JsonFieldReader::ReadInteger(std::string_view name, I& value)
{
    const nlohmann::json* v = Find(name);
    if (v == nullptr)
        return;
    if (v->is_number_unsigned())
    {
        const auto u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max()))
            return Fail(name, "integer out of range");
        value = static_cast<I>(u);
        return;
    }
    if (v->is_number_integer())
    {
        const auto i = v->get<int64_t>();
        if (i < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
            return Fail(name, "integer out of range");
        value = static_cast<I>(i);
        return;
    }
    Fail(name, "expected an integer");
}

void JsonFieldReader::Field(std::string_view name, int32_t& value)
{
    ReadInteger(name, value);
}
void JsonFieldReader::Field(std::string_view name, uint32_t& value)
{
    ReadInteger(name, value);
}
void JsonFieldReader::Field(std::string_view name, int64_t& value)
{
    ReadInteger(name, value);
}

bool JsonFieldReader::EnumField(std::string_view name, int64_t& raw)
{
    const int64_t before = raw;
    ReadInteger(name, raw);
    return raw != before;
}

void JsonFieldReader::Field(std::string_view name, double& value)
{
    const nlohmann::json* v = Find(name);
    if (v == nullptr)
        return;
    if (!v->is_number())
        return Fail(name, "expected a number");
    value = v->get<double>();
}

void JsonFieldReader::Field(std::string_view name, float& value)
{
    ReadFloats(name, &value, 1);
}

bool JsonFieldReader::ReadFloats(std::string_view name, float* out, size_t count)
{
    const nlohmann::json* v = Find(name);
    if (v == nullptr)
        return false;
    float tmp[4] = {};
    auto one = [&](const nlohmann::json& n, float& f)
    {
        if (!n.is_number())
            return false;
        const double d = n.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return false;
        f = static_cast<float>(d);
        return true;
    };
    if (count == 1)
    {
        if (!one(*v, tmp[0]))
        {
            Fail(name, "expected a number in float range");
            return false;
        }
    }
    else
    {
        bool ok = v->is_array() && v->size() == count;
        for (size_t i = 0; ok && i < count; ++i)
            ok = one((*v)[i], tmp[i]);
        if (!ok)
        {
            Fail(name, "expected an array of " + std::to_string(count) + " numbers");
            return false;
        }
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = tmp[i];
    return true;
}

void JsonFieldReader::Field(std::string_view name, std::string& value)
{
    const nlohmann::json* v = Find(name);
    if (v == nullptr)
        return;
    if (!v->is_string())
        return Fail(name, "expected a string");
    value = v->get<std::string>();
}

void JsonFieldReader::Field(std::string_view name, Vector2& value)
{
    float f[2];
    if (ReadFloats(name, f, 2))
        value = {f[0], f[1]};
}

void JsonFieldReader::Field(std::string_view name, Vector3& value)
{
    float f[3];
    if (ReadFloats(name, f, 3))
        value = {f[0], f[1], f[2]};
}

void JsonFieldReader::Field(std::string_view name, Vector4& value)
{
    float f[4];
    if (ReadFloats(name, f, 4))
        value = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Field(std::string_view name, Quaternion& value)
{
    float f[4];
    if (ReadFloats(name, f, 4))
        value = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Field(std::string_view name, Color& value)
{
    float f[4];
    if (ReadFloats(name, f, 4))
        value = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Reference(std::string_view name, ReferenceSlot& slot)
{
    const nlohmann::json* v = Find(name);
    if (v == nullptr)
        return;
    if (v->is_null())
    {
        slot.Assign(nullptr);
        return;
    }
    const auto ref = v->is_object() ? v->find("ref") : v->end();
    if (ref == v->end() || !ref->is_number_integer())
        return Fail(name, "expected null or {\"ref\": <local id>}");
    if (references_ == nullptr)
        return Fail(name, "references are not allowed here");
    Object* target = references_->Resolve(ref->get<int64_t>());
    if (target == nullptr)
        return Fail(name, "no object or component with local id " + std::to_string(ref->get<int64_t>()));
    if (!slot.Assign(target))
        Fail(name,
             std::string("local id ") + std::to_string(ref->get<int64_t>()) + " is not a " + slot.TypeName());
}

void JsonFieldReader::RecordField(std::string_view name, const std::function<void(FieldVisitor&)>& fields)
{
    const nlohmann::json* v = Find(name);
    if (v == nullptr)
        return;
    if (!v->is_object())
        return Fail(name, "expected an object");
    JsonFieldReader inner(*v, PathOf(name), errors_, references_);
    fields(inner);
}

void JsonFieldReader::ArrayField(std::string_view name, size_t, const std::function<void(size_t)>& resize,
                                 const std::function<void(size_t, FieldVisitor&)>& element)
{
    const nlohmann::json* v = Find(name);
    if (v == nullptr)
        return;
    if (!v->is_array())
        return Fail(name, "expected an array");
    if (v->size() > kMaxArrayLength)
        return Fail(name, "array too long");
    resize(v->size());
    const std::string base = PathOf(name);
    for (size_t i = 0; i < v->size(); ++i)
    {
        JsonFieldReader item(&(*v)[i], base + "[" + std::to_string(i) + "]", errors_, references_, true);
        element(i, item);
    }
}

} // namespace Engine
