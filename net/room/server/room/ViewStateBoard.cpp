#include "net/room/server/room/ViewStateBoard.h"

namespace Corvid::Network::Server
{

ViewStateBoard& ViewStateBoard::Process()
{
    static ViewStateBoard board;
    return board;
}

void ViewStateBoard::SetServerDriven(std::int32_t viewId, bool serverDriven)
{
    std::lock_guard guard(_mutex);
    if (serverDriven)
    {
        _serverDriven.insert(viewId);
    }
    else
    {
        _serverDriven.erase(viewId);
    }
}

bool ViewStateBoard::IsServerDriven(std::int32_t viewId) const
{
    std::lock_guard guard(_mutex);
    return _serverDriven.count(viewId) != 0;
}

void ViewStateBoard::Retire(std::int32_t viewId)
{
    std::lock_guard guard(_mutex);
    _retired.insert(viewId);
    _serverDriven.erase(viewId);
}

void ViewStateBoard::Revive(std::int32_t viewId)
{
    std::lock_guard guard(_mutex);
    _retired.erase(viewId);
}

bool ViewStateBoard::TakeRetired(std::int32_t viewId)
{
    std::lock_guard guard(_mutex);
    return _retired.erase(viewId) != 0;
}

void ViewStateBoard::AllowCharacterTemplate(std::string_view name)
{
    std::lock_guard guard(_mutex);
    _characterTemplates.emplace(name);
}

bool ViewStateBoard::IsCharacterTemplate(std::string_view name) const
{
    std::lock_guard guard(_mutex);
    for (const std::string& t : _characterTemplates)
    {
        if (t == name)
        {
            return true;
        }
    }
    return false;
}

void ViewStateBoard::SetFrameBits(int frameCountBits, int subFrameCountBits)
{
    std::lock_guard guard(_mutex);
    _frameCountBits = frameCountBits;
    _subFrameCountBits = subFrameCountBits;
}

int ViewStateBoard::FrameCountBits() const
{
    std::lock_guard guard(_mutex);
    return _frameCountBits;
}

int ViewStateBoard::SubFrameCountBits() const
{
    std::lock_guard guard(_mutex);
    return _subFrameCountBits;
}

void ViewStateBoard::ForgetViews()
{
    std::lock_guard guard(_mutex);
    _serverDriven.clear();
    _retired.clear();
}

} // namespace Corvid::Network::Server
