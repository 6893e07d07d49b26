#pragma once
// A sound as an asset: its name and length. Nothing is decoded; sources only keep time against the
// length. Content stores a clip as a record ({"name": ..., "length": seconds}) that the asset store
// loads by address (AssetStore::LoadSettings<AudioClip>), shared by every source that names it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Engine
{

class FieldVisitor;

struct AudioClip
{
    AudioClip() = default;
    AudioClip(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}

    std::string name;
    float length = 0.0f; // seconds; negative or non-finite values read as 0

    float Length() const;
    void Fields(FieldVisitor& f);
};

// A clip field of a component, stored as the clip's address and loaded from the main asset store
// (an address that does not load leaves no clip).
void AudioClipField(FieldVisitor& f, std::string_view name, std::shared_ptr<const AudioClip>& clip,
                    std::string& address);

} // namespace Engine
