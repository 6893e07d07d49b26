#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Corvid::Network::Server
{

// What the room plug-in needs to know of the game's views that the room traffic does not say: the
// views whose state only the server participant writes (characters simulated from their phones'
// inputs), the views the server participant no longer holds, the character templates (one live
// character per phone), and the bit widths of the state-frame headers. Written by the game on the
// main thread; read by the room plug-in on the poll thread.
class ViewStateBoard
{
public:
    static ViewStateBoard& Process();

    void SetServerDriven(std::int32_t viewId, bool serverDriven);
    bool IsServerDriven(std::int32_t viewId) const;

    // The server participant let go of a view (destroyed, or its scene unloaded); a view id that is
    // registered again is live again.
    void Retire(std::int32_t viewId);
    void Revive(std::int32_t viewId);
    // Whether the view was retired; the mark is consumed.
    bool TakeRetired(std::int32_t viewId);

    void AllowCharacterTemplate(std::string_view name);
    bool IsCharacterTemplate(std::string_view name) const;

    void SetFrameBits(int frameCountBits, int subFrameCountBits);
    int FrameCountBits() const;
    int SubFrameCountBits() const;

    // Forgets every view (a new room stack in the same process); the templates stay.
    void ForgetViews();

private:
    mutable std::mutex _mutex;
    std::unordered_set<std::int32_t> _serverDriven;
    std::unordered_set<std::int32_t> _retired;
    std::unordered_set<std::string> _characterTemplates;
    int _frameCountBits = 5;
    int _subFrameCountBits = 4;
};

} // namespace Corvid::Network::Server
