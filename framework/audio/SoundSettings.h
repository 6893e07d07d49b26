#pragma once
// The settings screen's five sound levels in percent, each kept in the preference store. Music and
// effects go to the sound service and the audio manager alike (Main x Music, Main x SFX), voice and
// microphone to the voice engine's playback and recording volumes. Setters do not save; Flush does.
namespace Wobbly
{

class SoundSettings
{
public:
    int Main() const { return _main; }
    void SetMain(int value);
    int Music() const { return _bgm; }
    void SetMusic(int value);
    int SFX() const { return _sfx; }
    void SetSFX(int value);
    int Voice() const { return _voice; }
    void SetVoice(int value);
    int Microphone() const { return _phone; }
    void SetMicrophone(int value);
    float Offset() const { return static_cast<float>(_main) * 0.01f; }

    // Reads the five levels, then applies effects, music, playback and recording volume.
    void Load();
    void Flush();

private:
    void ApplyMusic();
    void ApplySfx();

    int _main = 100;
    int _bgm = 100;
    int _sfx = 100;
    int _voice = 100;
    int _phone = 100;
};

} // namespace Wobbly
