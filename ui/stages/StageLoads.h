#pragma once
// Asynchronous loads by address for the results and lobby stages, awaited inside routines:
//
//     auto load = StageLoads::Material("Elimination_Team_Body_No1");
//     co_await Engine::WaitUntil(&StageLoads::Load<Engine::Material>::IsDone, load);
//     if (!load->asset) co_return;  // a failed load ends the step
#include "framework/loading/ResourceLoader.h"

#include <memory>
#include <string_view>

namespace Engine
{
class Material;
class Sprite;
} // namespace Engine

namespace Wobbly::StageLoads
{

template <class T> struct Load
{
    bool done = false;
    std::shared_ptr<const T> asset;
    bool IsDone() const { return done; }
};

template <class T> std::shared_ptr<Load<T>> Start(std::string_view address)
{
    auto load = std::make_shared<Load<T>>();
    std::weak_ptr<Load<T>> weak = load;
    FrameWork::ResourceLoader::LoadAsync<T>(address,
                                            [weak](std::shared_ptr<const T> asset)
                                            {
                                                if (auto l = weak.lock())
                                                {
                                                    l->asset = std::move(asset);
                                                    l->done = true;
                                                }
                                            });
    return load;
}

inline std::shared_ptr<Load<Engine::Material>> Material(std::string_view address)
{
    return Start<Engine::Material>(address);
}
inline std::shared_ptr<Load<Engine::Sprite>> Sprite(std::string_view address)
{
    return Start<Engine::Sprite>(address);
}

} // namespace Wobbly::StageLoads
