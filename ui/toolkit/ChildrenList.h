#pragma once
// Named references to child objects, set in the editor. An unknown name, or a name listed twice, is
// logged and gives none.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FrameWork::UI
{

struct ChildItem
{
    std::string Name;
    Engine::Ref<Engine::SceneObject> Go;
};

class ChildrenList : public Engine::Component
{
public:
    std::vector<ChildItem> ChildItems;

    // The object listed under the name.
    Engine::SceneObject* operator[](std::string_view name);

private:
    std::optional<std::map<std::string, Engine::Ref<Engine::SceneObject>, std::less<>>> ChildObjects;
    std::string _duplicate;
};

} // namespace FrameWork::UI
