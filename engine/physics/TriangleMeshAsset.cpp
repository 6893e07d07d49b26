#include "engine/physics/TriangleMeshAsset.h"

#include "engine/assets/AssetStore.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <map>

namespace Engine
{

namespace
{

enum class Section : uint8_t
{
    None,
    Vertices,
    Indices,
    Uv,
    Other,
};

// Streams the three arrays straight into the mesh; any shape it does not expect stops the parse.
class MeshReader final : public nlohmann::json_sax<nlohmann::json>
{
public:
    explicit MeshReader(TriangleMesh& mesh) : mesh_(mesh) {}

    const std::string& Error() const { return error_; }
    bool Seen(Section s) const { return (seen_ & Bit(s)) != 0; }

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool string(string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return Scalar(); }
    bool number_integer(number_integer_t v) override { return Number(static_cast<double>(v), v >= 0, v); }
    bool number_unsigned(number_unsigned_t v) override
    {
        return Number(static_cast<double>(v), true, v > INT32_MAX ? int64_t{-1} : static_cast<int64_t>(v));
    }
    bool number_float(number_float_t v, const string_t&) override { return Number(v, false, 0); }

    bool start_object(std::size_t) override
    {
        if (depth_ > 0 && section_ != Section::Other)
            return Fail("unexpected object");
        ++depth_;
        return true;
    }
    bool end_object() override
    {
        --depth_;
        if (depth_ == 1)
            section_ = Section::None;
        return true;
    }
    bool key(string_t& name) override
    {
        if (depth_ != 1)
            return true;
        section_ = name == "vertices"  ? Section::Vertices
                   : name == "indices" ? Section::Indices
                   : name == "uv"      ? Section::Uv
                                       : Section::Other;
        if (section_ == Section::Other)
            return true;
        if (Seen(section_))
            return Fail("\"" + name + "\" appears twice");
        seen_ |= Bit(section_);
        return true;
    }
    bool start_array(std::size_t) override
    {
        if (depth_ == 0)
            return Fail("the file is not an object");
        ++depth_;
        if (section_ == Section::Other || depth_ == 2)
            return true;
        if (depth_ == 3 && (section_ == Section::Vertices || section_ == Section::Uv))
        {
            tupleSize_ = 0;
            return true;
        }
        return Fail(Where() + ": unexpected array");
    }
    bool end_array() override
    {
        if (depth_ == 3 && section_ == Section::Vertices)
        {
            if (tupleSize_ != 3)
                return Fail(Where() + ": a vertex is three numbers");
            if (mesh_.vertices.size() >= TriangleMeshAsset::kMaxVertices)
                return Fail("more than " + std::to_string(TriangleMeshAsset::kMaxVertices) + " vertices");
            mesh_.vertices.push_back({tuple_[0], tuple_[1], tuple_[2]});
        }
        else if (depth_ == 3 && section_ == Section::Uv)
        {
            if (tupleSize_ != 2)
                return Fail(Where() + ": a texture coordinate is two numbers");
            if (mesh_.uv.size() >= TriangleMeshAsset::kMaxVertices)
                return Fail("more texture coordinates than vertices allowed");
            mesh_.uv.push_back({tuple_[0], tuple_[1]});
        }
        --depth_;
        if (depth_ == 1)
            section_ = Section::None;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        if (error_.empty())
            error_ = std::string("invalid JSON: ") + e.what();
        return false;
    }

private:
    static uint32_t Bit(Section s) { return 1u << static_cast<uint32_t>(s); }

    std::string Where() const
    {
        switch (section_)
        {
        case Section::Vertices:
            return "vertices[" + std::to_string(mesh_.vertices.size()) + "]";
        case Section::Indices:
            return "indices[" + std::to_string(mesh_.indices.size()) + "]";
        case Section::Uv:
            return "uv[" + std::to_string(mesh_.uv.size()) + "]";
        default:
            return "file";
        }
    }

    bool Fail(std::string message)
    {
        if (error_.empty())
            error_ = std::move(message);
        return false;
    }

    bool Scalar()
    {
        if (depth_ == 0)
            return Fail("the file is not an object");
        if (section_ == Section::Other)
        {
            if (depth_ == 1)
                section_ = Section::None;
            return true;
        }
        if (depth_ == 1)
            return Fail(Where() + ": expected an array");
        return Fail(Where() + ": expected a number");
    }

    bool Number(double value, bool isIndex, int64_t index)
    {
        if (depth_ == 0 || section_ == Section::Other || depth_ == 1)
            return Scalar();
        if (section_ == Section::Indices)
        {
            if (depth_ != 2 || !isIndex || index < 0)
                return Fail(Where() + ": an index is a whole number from 0");
            if (mesh_.indices.size() >= TriangleMeshAsset::kMaxTriangles * 3)
                return Fail("more than " + std::to_string(TriangleMeshAsset::kMaxTriangles) + " triangles");
            mesh_.indices.push_back(static_cast<int32_t>(index));
            return true;
        }
        const int limit = section_ == Section::Vertices ? 3 : 2;
        if (depth_ != 3)
            return Fail(Where() + ": expected an array of " + std::to_string(limit) + " numbers");
        if (tupleSize_ >= limit)
            return Fail(Where() + ": too many numbers");
        if (!std::isfinite(value) || std::fabs(value) > TriangleMeshAsset::kMaxCoordinate)
            return Fail(Where() + ": a coordinate is out of range");
        tuple_[tupleSize_++] = static_cast<float>(value);
        return true;
    }

    TriangleMesh& mesh_;
    std::string error_;
    int depth_ = 0;
    Section section_ = Section::None;
    uint32_t seen_ = 0;
    float tuple_[3] = {};
    int tupleSize_ = 0;
};

// Loaded meshes by file, held weakly: a mesh lives as long as something uses it.
std::map<std::string, std::weak_ptr<const TriangleMesh>, std::less<>>& Loaded()
{
    static std::map<std::string, std::weak_ptr<const TriangleMesh>, std::less<>> loaded;
    return loaded;
}

void ForgetExpired()
{
    auto& loaded = Loaded();
    for (auto it = loaded.begin(); it != loaded.end();)
        it = it->second.expired() ? loaded.erase(it) : std::next(it);
}

} // namespace

std::shared_ptr<const TriangleMesh> TriangleMeshAsset::Decode(std::string_view text, std::string& error)
{
    auto mesh = std::make_shared<TriangleMesh>();
    MeshReader reader(*mesh);
    bool parsed = false;
    try
    {
        parsed = nlohmann::json::sax_parse(text, &reader);
    }
    catch (const std::exception& e)
    {
        // The reader stops the parse itself on every error; this is a last guard.
        error = std::string("invalid JSON: ") + e.what();
        return nullptr;
    }
    if (!parsed)
    {
        error = reader.Error().empty() ? "invalid JSON" : reader.Error();
        return nullptr;
    }
    if (!reader.Seen(Section::Vertices) || !reader.Seen(Section::Indices))
    {
        error = "expected \"vertices\" and \"indices\" arrays";
        return nullptr;
    }
    if (mesh->indices.empty() || mesh->indices.size() % 3 != 0)
    {
        error = "indices: expected a non-empty list of whole triangles (three per triangle)";
        return nullptr;
    }
    for (size_t i = 0; i < mesh->indices.size(); ++i)
    {
        if (static_cast<size_t>(mesh->indices[i]) >= mesh->vertices.size())
        {
            error = "indices[" + std::to_string(i) + "]: names no vertex";
            return nullptr;
        }
    }
    if (!mesh->uv.empty() && mesh->uv.size() != mesh->vertices.size())
    {
        error = "uv: expected one per vertex";
        return nullptr;
    }
    mesh->vertices.shrink_to_fit();
    mesh->indices.shrink_to_fit();
    mesh->uv.shrink_to_fit();
    return mesh;
}

std::shared_ptr<const TriangleMesh> TriangleMeshAsset::Load(std::string_view address)
{
    return Load(AssetStore::Main(), address);
}

std::shared_ptr<const TriangleMesh> TriangleMeshAsset::Load(const AssetStore& store, std::string_view address)
{
    const std::optional<std::string> file = store.FileOf(address);
    if (!file)
    {
        Log::Error(store.ContentFolder() + "/" + std::string(address) + ": no such mesh asset");
        return nullptr;
    }
    auto& loaded = Loaded();
    if (auto it = loaded.find(*file); it != loaded.end())
    {
        if (auto mesh = it->second.lock())
            return mesh;
    }
    const std::optional<std::string> text = store.LoadText(address);
    if (!text)
    {
        Log::Error(*file + ": cannot read the mesh asset");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const TriangleMesh> mesh = Decode(*text, error);
    if (!mesh)
    {
        Log::Error(*file + ": " + error);
        return nullptr;
    }
    ForgetExpired();
    loaded[*file] = mesh;
    return mesh;
}

size_t TriangleMeshAsset::LiveCount()
{
    size_t n = 0;
    for (const auto& [file, mesh] : Loaded())
        n += mesh.expired() ? 0 : 1;
    return n;
}

} // namespace Engine
