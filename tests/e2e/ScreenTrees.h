#pragma once
// The widget tree a picture of the battle screen shows, as the programs write it beside the picture
// (the same name ending in .json): root canvases, their active objects by name, label texts, and
// whether a group alpha or a zero scale hides a node. Paths name objects from the root canvas down, joined by
// '/'.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace E2e
{

class ScreenTree
{
public:
    // The tree beside a picture; none when it is missing or not JSON.
    static std::optional<ScreenTree> Of(const std::filesystem::path& picture)
    {
        std::filesystem::path tree = picture;
        tree.replace_extension(".json");
        std::ifstream in(tree);
        if (!in)
            return std::nullopt;
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("canvases"))
            return std::nullopt;
        return ScreenTree(std::move(doc));
    }

    // The node at the path, or null.
    const nlohmann::json* Find(const std::string& path) const
    {
        std::stringstream parts(path);
        std::string name;
        std::getline(parts, name, '/');
        const nlohmann::json* node = nullptr;
        for (const nlohmann::json& canvas : doc_["canvases"])
            if (canvas["root"]["name"] == name)
                node = &canvas["root"];
        while (node != nullptr && std::getline(parts, name, '/'))
        {
            const nlohmann::json* next = nullptr;
            if (node->contains("children"))
                for (const nlohmann::json& child : (*node)["children"])
                    if (child["name"] == name)
                        next = &child;
            node = next;
        }
        return node;
    }
    // The node is there and no group alpha hides it.
    bool Shows(const std::string& path) const
    {
        const nlohmann::json* node = Find(path);
        return node != nullptr && !node->value("hidden", false);
    }
    std::string Text(const std::string& path) const
    {
        const nlohmann::json* node = Find(path);
        return node != nullptr ? node->value("text", std::string()) : std::string();
    }
    std::string Dump() const { return doc_.dump(1); }

private:
    explicit ScreenTree(nlohmann::json doc) : doc_(std::move(doc)) {}
    nlohmann::json doc_;
};

} // namespace E2e
