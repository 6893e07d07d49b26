#pragma once
// Reads fields declared through FieldVisitor from a JSON object. Absent keys keep the field's value,
// unknown keys are ignored, and a value of the wrong shape is an error that names the file and the
// path inside it; the field then keeps its value. Nothing here throws.
#include "engine/assets/FieldVisitor.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Engine
{

// Errors of one file, each "file: path: message".
class LoadErrors
{
public:
    explicit LoadErrors(std::string file) : file_(std::move(file)) {}

    void Add(std::string_view path, std::string_view message);
    bool Empty() const { return messages_.empty(); }
    const std::vector<std::string>& Messages() const { return messages_; }
    const std::string& File() const { return file_; }
    // Every message logged as an error.
    void LogAll() const;

    // Beyond this many, further errors of the file are counted but not kept.
    static constexpr size_t kMaxKept = 20;

private:
    std::string file_;
    std::vector<std::string> messages_;
    size_t dropped_ = 0;
};

// Maps a file's local id to the object or component it names; nullptr when unknown.
class ReferenceResolver
{
public:
    virtual ~ReferenceResolver() = default;
    virtual Object* Resolve(int64_t localId) = 0;
};

class JsonFieldReader final : public FieldVisitor
{
public:
    // `references` may be null: reference fields are then an error (settings assets have none).
    JsonFieldReader(const nlohmann::json& object, std::string path, LoadErrors& errors,
                    ReferenceResolver* references = nullptr);

    using FieldVisitor::Field;
    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int32_t& value) override;
    void Field(std::string_view name, uint32_t& value) override;
    void Field(std::string_view name, int64_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Vector4& value) override;
    void Field(std::string_view name, Quaternion& value) override;
    void Field(std::string_view name, Color& value) override;
    void Reference(std::string_view name, ReferenceSlot& slot) override;

    // Longest array a file may hold in one field.
    static constexpr size_t kMaxArrayLength = 1u << 20;

protected:
    bool EnumField(std::string_view name, int64_t& raw) override;
    void RecordField(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override;
    void ArrayField(std::string_view name, size_t currentSize, const std::function<void(size_t)>& resize,
                    const std::function<void(size_t, FieldVisitor&)>& element) override;

private:
    // Reader of one array element: every Field call addresses `element` itself.
    JsonFieldReader(const nlohmann::json* element, std::string path, LoadErrors& errors,
                    ReferenceResolver* references, bool isElement);

    // The value a Field call addresses, or null when absent.
    const nlohmann::json* Find(std::string_view name) const;
    std::string PathOf(std::string_view name) const;
    void Fail(std::string_view name, std::string_view message);
    bool ReadFloats(std::string_view name, float* out, size_t count);
    template <typename I> void ReadInteger(std::string_view name, I& value);

    const nlohmann::json* node_;
    std::string path_;
    LoadErrors& errors_;
    ReferenceResolver* references_;
    bool isElement_;
};

} // namespace Engine
