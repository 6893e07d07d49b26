#include "engine/assets/ObjectDescription.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{
bool Parse(const std::string& text, std::vector<ObjectDescription>& out, LoadErrors& errors)
{
    const auto j = nlohmann::json::parse(text);
    return ParseObjectTrees(j, "root", false, out, errors);
}
} // namespace

TEST(ObjectDescription, ReadsTreeWithPoseComponentsAndDefaults)
{
    std::vector<ObjectDescription> out;
    LoadErrors errors("t.json");
    ASSERT_TRUE(Parse(R"({"id": 1, "name": "Crate", "layer": 8, "active": false,
        "transform": {"position": [1, 2, 3], "euler": [0, 90, 0]},
        "components": [{"type": "Spinner", "id": 2, "enabled": false, "fields": {"speed": 2}}],
        "children": [{"name": "Lid", "children": [{}]}]})",
                      out, errors))
        << (errors.Empty() ? "" : errors.Messages()[0]);
    const ObjectDescription& root = out[0];
    EXPECT_EQ(root.name, "Crate");
    EXPECT_EQ(root.layer, 8);
    EXPECT_FALSE(root.active);
    EXPECT_EQ(root.position.y, 2.0f);
    const Vector3 right = root.rotation * Vector3::Forward();
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);
    EXPECT_EQ(root.scale.x, 1.0f);
    ASSERT_EQ(root.components.size(), 1u);
    EXPECT_EQ(root.components[0].type, "Spinner");
    EXPECT_FALSE(root.components[0].enabled);
    EXPECT_EQ(root.components[0].fields["speed"], 2);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].tag, "Untagged");
    EXPECT_EQ(root.children[0].children[0].name, "GameObject");
    EXPECT_EQ(root.children[0].children[0].path, "root.children[0].children[0]");
}

TEST(ObjectDescription, BadTreesAreErrorsWithTheirPlace)
{
    struct Case
    {
        const char* text;
        const char* place;
    };
    const Case cases[] = {
        {R"([1])", "root: expected an object"},
        {R"({"layer": 32})", "root.layer: must be 0 to 31"},
        {R"({"name": 5})", "root.name: expected a string"},
        {R"({"id": 1, "children": [{"id": 1}]})", "root.children[0].id: local id 1 is used twice"},
        {R"({"id": -4})", "root.id: local ids are positive"},
        {R"({"components": [{"fields": {}}]})", "root.components[0].type: a component needs its type name"},
        {R"({"components": [{"type": "A", "fields": [1]}]})",
         "root.components[0].fields: expected an object"},
        {R"({"children": {}})", "root.children: expected an array"},
        {R"({"transform": {"rotation": [0, 0, 0, 1], "euler": [0, 0, 0]}})",
         "root.transform: give rotation or euler"},
        {R"({"transform": {"position": [0, 0]}})", "root.transform.position: expected an array of 3 numbers"},
    };
    for (const Case& c : cases)
    {
        std::vector<ObjectDescription> out;
        LoadErrors errors("bad.json");
        EXPECT_FALSE(Parse(c.text, out, errors)) << c.text;
        ASSERT_FALSE(errors.Empty()) << c.text;
        EXPECT_NE(errors.Messages()[0].find(std::string("bad.json: ") + c.place), std::string::npos)
            << errors.Messages()[0];
    }
}

TEST(ObjectDescription, DeepNestingIsRefusedNotRecursedInto)
{
    std::string text;
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    std::vector<ObjectDescription> out;
    LoadErrors errors("deep.json");
    EXPECT_FALSE(Parse(text, out, errors));
    EXPECT_NE(errors.Messages()[0].find("nested too deeply"), std::string::npos);
}
