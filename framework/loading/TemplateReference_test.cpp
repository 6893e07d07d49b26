#include "framework/loading/TemplateReference.h"

#include "engine/loop/EngineTest.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using FrameWork::TemplateReference;
using FrameWork::TemplateReferenceError;

namespace
{

class TemplateReferenceTest : public Engine::EngineTest
{
protected:
    TemplateReference* References(std::vector<TemplateReference::Property> properties)
    {
        auto* references = Engine::SceneObject::Create("Avatar")->AddComponent<TemplateReference>();
        references->_properties = std::move(properties);
        return references;
    }
};

// Properties are found by name and type; a missing name or an empty value gives none, a value of
// another type is an error.
TEST_F(TemplateReferenceTest, PropertiesAreFoundByNameAndType)
{
    Engine::SceneObject* hat = Engine::SceneObject::Create("Hat");
    Engine::Transform* bone = Engine::SceneObject::Create("Bone")->GetTransform();
    TemplateReference* references = References({{"hat", hat}, {"bone", bone}, {"empty", nullptr}});

    EXPECT_EQ(references->GetProperty<Engine::SceneObject>("hat"), hat);
    EXPECT_EQ(references->TryGetProperty<Engine::Transform>("bone"), bone);
    EXPECT_EQ(references->GetProperty<Engine::Object>("bone"), bone);
    EXPECT_EQ(references->GetProperty<Engine::SceneObject>("missing"), nullptr);
    EXPECT_EQ(references->GetProperty<Engine::SceneObject>("empty"), nullptr);
    EXPECT_THROW(references->GetProperty<Engine::Transform>("hat"), TemplateReferenceError);

    std::vector<std::string> names;
    references->ForEachProperties([&](const std::string& name, Engine::Object*) { names.push_back(name); });
    EXPECT_EQ(names, (std::vector<std::string>{"hat", "bone", "empty"}));

    EXPECT_EQ(references->GetRefClassName(), std::nullopt);
    references->_refClassName = "AvatarRefs";
    EXPECT_EQ(references->GetRefClassName(), "AvatarRefs");
}

TEST_F(TemplateReferenceTest, TwoPropertiesOfOneNameFailWhenTheLookupIsBuilt)
{
    Engine::SceneObject* a = Engine::SceneObject::Create("A");
    TemplateReference* references = References({{"part", a}, {"part", a}});
    std::vector<std::string> names;
    references->ForEachProperties([&](const std::string& name, Engine::Object*) { names.push_back(name); });
    EXPECT_EQ(names.size(), 2u) << "the walk does not build the lookup";
    EXPECT_THROW(references->GetProperty<Engine::SceneObject>("part"), TemplateReferenceError);
    EXPECT_THROW(references->TryGetProperty<Engine::SceneObject>("other"), TemplateReferenceError);
}

} // namespace
