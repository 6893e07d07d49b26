#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"

#include <cmath>

namespace Engine
{

float AudioClip::Length() const
{
    return std::isfinite(length) && length > 0.0f ? length : 0.0f;
}

void AudioClip::Fields(FieldVisitor& f)
{
    f.Field("name", name);
    f.Field("length", length);
}

void AudioClipField(FieldVisitor& f, std::string_view name, std::shared_ptr<const AudioClip>& clip,
                    std::string& address)
{
    const std::string before = address;
    f.Field(name, address);
    if (address != before)
        clip = address.empty() ? nullptr : AssetStore::Main().LoadSettings<AudioClip>(address);
}

} // namespace Engine
