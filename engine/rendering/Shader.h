#pragma once
// Shaders by name, and the global shader values every material sees (lights' positions, for one).
// A shader here is only its name: materials carry it so content and code can ask which one they use.
#include "engine/math/Vector4.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine
{

class Shader
{
public:
    explicit Shader(std::string shaderName) : name(std::move(shaderName)) {}

    std::string name;

    // The shader of that name, made on first use; null for an empty name.
    static std::shared_ptr<Shader> Find(std::string_view name);

    // --- global values; a missing one reads as 0 or empty ---
    static void SetGlobalFloat(std::string_view property, float value);
    static float GetGlobalFloat(std::string_view property);
    static void SetGlobalVector(std::string_view property, Vector4 value);
    static Vector4 GetGlobalVector(std::string_view property);
    // Replaces the whole array.
    static void SetGlobalVectorArray(std::string_view property, std::span<const Vector4> values);
    static std::span<const Vector4> GetGlobalVectorArray(std::string_view property);

    // Forgets every shader and global value.
    static void Reset();
};

// A pass of the render pipeline that code switches on and off (an occlusion pass, for one). Passes
// are shared by name, so a component's field naming a pass and the pipeline see one switch.
class RenderPass
{
public:
    explicit RenderPass(std::string passName) : name(std::move(passName)) {}

    std::string name;

    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }

    // The pass of that name, made inactive on first use; null for an empty name.
    static std::shared_ptr<RenderPass> Find(std::string_view name);
    static void Reset();

private:
    bool active_ = false;
};

class FieldVisitor;

// A pass field of a component, stored in files as the pass's name.
void RenderPassField(FieldVisitor& f, std::string_view name, std::shared_ptr<RenderPass>& pass);

} // namespace Engine
