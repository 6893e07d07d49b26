#pragma once
// A mixer as data: named, exposed float parameters (decibels for volumes) that outputs may set and
// read. A group is what a source outputs to; its mixer holds the parameters. Nothing is mixed.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class AudioMixer
{
public:
    std::string name;

    // Makes a parameter settable, with its first value.
    void ExposeParameter(std::string_view parameter, float value);
    // False (nothing changes) for a parameter that is not exposed or a non-finite value.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    std::map<std::string, float, std::less<>> parameters_;
};

struct AudioMixerGroup
{
    std::string name;
    std::shared_ptr<AudioMixer> audioMixer;
};

} // namespace Engine
