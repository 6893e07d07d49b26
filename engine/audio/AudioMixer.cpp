#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace Engine
{

void AudioMixer::ExposeParameter(std::string_view parameter, float value)
{
    parameters_[std::string(parameter)] = std::isfinite(value) ? value : 0.0f;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value)
{
    auto it = parameters_.find(parameter);
    if (it == parameters_.end() || !std::isfinite(value))
        return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const
{
    auto it = parameters_.find(parameter);
    if (it == parameters_.end())
        return false;
    value = it->second;
    return true;
}

} // namespace Engine
