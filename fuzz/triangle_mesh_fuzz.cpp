// The triangle-mesh asset decoder over arbitrary text: it must refuse or accept cleanly, never throw,
// read out of bounds or allocate from a wild count, and what it accepts must be a valid mesh.
#include "engine/physics/TriangleMeshAsset.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    auto mesh =
        Engine::TriangleMeshAsset::Decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (mesh && !mesh->IsValid())
        std::abort();
    return 0;
}
