/*
 * Walks the screen-space root canvases and turns each into a JSON tree of its active objects. The
 * product of the group alphas is carried down the recursion, so a node knows when something above
 * it hides it. Write dumps that tree to a file, and PathFor derives the file's name from the
 * picture's.
 */
#include "ui/hud/ScreenTree.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <fstream>
#include <vector>

namespace Wobbly::ScreenTree
{

namespace
{
// alpha is a copy, so one child's factor does not reach its siblings. A group of 0.1 inside one of
// 0.05 gives 0.005, and the node is marked hidden.
nlohmann::json DescribeObject(const Engine::SceneObject& object, float alpha)
{
    nlohmann::json node;
    node["name"] = object.GetName();
    if (const auto* group = object.GetComponent<Engine::CanvasGroup>(); group != nullptr && group->Enabled())
        alpha *= group->alpha;
    // Shrunk to nothing (a hide tween's end) shows as little as faded out.
    const Engine::Vector3 scale = object.GetTransform()->LocalScale();
    // The zero passes down to every descendant; hidden nodes stay in the tree with their text.
    if (std::fabs(scale.x) < 1e-3f || std::fabs(scale.y) < 1e-3f)
        alpha = 0.0f;
    if (alpha <= 0.01f)
        node["hidden"] = true;
    if (const auto* label = object.GetComponent<Engine::LabelBase>(); label != nullptr && label->Enabled())
        node["text"] = label->GetText();
    nlohmann::json children = nlohmann::json::array();
    const Engine::Transform* t = object.GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
    {
        const Engine::SceneObject& child = *t->GetChild(i)->GetSceneObject();
        if (child.ActiveSelf())
            children.push_back(DescribeObject(child, alpha));
    }
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}
} // namespace

nlohmann::json Describe()
{
    std::vector<Engine::Canvas*> canvases;
    Engine::Canvas::RootCanvases(canvases);
    nlohmann::json list = nlohmann::json::array();
    for (const Engine::Canvas* canvas : canvases)
    {
        if (canvas->renderMode == Engine::RenderMode::WorldSpace)
            continue;
        nlohmann::json entry;
        entry["name"] = canvas->GetSceneObject()->GetName();
        entry["sortingOrder"] = canvas->sortingOrder;
        entry["root"] = DescribeObject(*canvas->GetSceneObject(), 1.0f);
        list.push_back(std::move(entry));
    }
    return {{"canvases", std::move(list)}};
}

bool Write(const std::string& path)
{
    std::ofstream out(path);
    out << Describe().dump(1) << "\n";
    // A failed open ends up here too, since writing to an unopened stream leaves it failed.
    if (!out)
    {
        Engine::Log::Error("screen tree: cannot write " + path);
        return false;
    }
    return true;
}

std::string PathFor(const std::string& picture)
{
    const std::string png = ".png";
    // The size test comes first because the subtraction would wrap for names shorter than four
    // characters; "shot" becomes "shot.json".
    if (picture.size() >= png.size() && picture.compare(picture.size() - png.size(), png.size(), png) == 0)
        return picture.substr(0, picture.size() - png.size()) + ".json";
    return picture + ".json";
}

} // namespace Wobbly::ScreenTree
