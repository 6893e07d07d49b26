/*
 * Types localised lines onto a label, waits, fades the label and the panel image, then forces the
 * first room step and switches its own object off. The stages are routines that start one another:
 * DoRead, WaitToClear, DoClear. SkipRead and SkipWait cut in by stopping the running routine and
 * starting the next stage themselves. Taps arrive through callbacks registered with
 * TextScriptUIManager; both ways into DoClear unregister them first, so the fade cannot be
 * skipped. StartRead fills _lines for the typing and content for the skipped result.
 */
#include "ui/tutorial/NewbieTextLine.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/text/Utf8.h"
#include "ui/tutorial/TextScriptUIManager.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
using FrameWork::Localization::LocalizeManager;
using FrameWork::Localization::SystemLanguage;

// Code points of UTF-8 text; a broken sequence gives U+FFFD and moves on by one byte.
std::u32string Decode(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size())
    {
        const auto lead = static_cast<unsigned char>(s[i]);
        // Counts the continuation bytes the lead byte announces; 4 marks a byte that cannot start
        // a sequence.
        const std::size_t extra = lead < 0x80           ? 0
                                  : (lead >> 5) == 0x6  ? 1
                                  : (lead >> 4) == 0xE  ? 2
                                  : (lead >> 3) == 0x1E ? 3
                                                        : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3
        // further bytes. E4 B8 AD starts with 4, becomes 0x138 and ends as 0x4E2D.
        char32_t cp = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
        // A sequence cut off by the end of the text counts as broken, which also keeps the reads
        // below inside it.
        bool ok = extra < 4 && i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(s[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::string Encode(const std::u32string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s)
        FrameWork::Utf8::AppendCodePoint(out, static_cast<uint32_t>(cp));
    return out;
}

// Index of the '>' closing the tag that opens at `from`, within the line; npos when the line has none.
std::size_t TagEnd(const std::u32string& line, std::size_t from)
{
    return line.find(U'>', from);
}

void SetAlpha(Engine::Graphic* graphic, float alpha)
{
    if (graphic == nullptr)
        return;
    Engine::Color c = graphic->color;
    // The background fade can run past its end: with screenCleanRatio 0.5, s nears 0.5 against a
    // screenCleanTime of 0.3, and the unclamped value would be about -0.67.
    c.a = std::max(0.0f, alpha);
    graphic->SetColor(c);
}

TextScriptUIManager* Presenter()
{
    return TextScriptUIManager::singleton();
}
} // namespace

std::function<void(int32_t)> NewbieTextLine::forceTutorialStep;

void NewbieTextLine::Fields(Engine::FieldVisitor& f)
{
    f.Field("readTime", readTime);
    f.Field("lineTime", lineTime);
    f.Field("waitTime", waitTime);
    f.Field("textCleanTime", textCleanTime);
    f.Field("screenCleanRatio", screenCleanRatio);
    f.Field("screenCleanTime", screenCleanTime);
    f.Field("textLines", textLines);
}

// Has to run before StartRead, which does nothing while no label is known.
void NewbieTextLine::OnActivated()
{
    text = GetComponentInChildren<Engine::LabelBase>(true);
    if (Engine::LabelBase* label = text.Get())
        label->SetText("");
}

float NewbieTextLine::CharacterTime(std::size_t lines, std::size_t characters) const
{
    // The last line has no pause after it. The test for more than one line also keeps 0 - 1 from
    // wrapping around. Three lines of 30 characters in all, at the default times, give (10 - 2) /
    // 30, about 0.27 s each.
    const float pauses = lines > 1 ? lineTime * static_cast<float>(lines - 1) : 0.0f;
    // Without characters the division has no meaning, and pauses longer than the whole reading
    // would make each character wait a negative time.
    if (characters == 0 || readTime < pauses)
        return 0.0f;
    return (readTime - pauses) / static_cast<float>(characters);
}

void NewbieTextLine::StartRead()
{
    Engine::LabelBase* label = text.Get();
    if (label == nullptr)
        return;
    // The intro is always shown in simplified Chinese, looked up as every fixed-language text is.
    const SystemLanguage language = LocalizeManager::ForcedLanguage(SystemLanguage::ChineseSimplified);
    content.clear();
    _lines.clear();
    std::string shown;
    for (const std::string& key : textLines)
    {
        const std::string line = LocalizeManager::GetLang(key, language);
        content += line;
        content += '\n';
        shown += '\n';
        _lines.push_back(Decode(line));
    }
    label->SetText(shown);
    StartRoutine("DoRead", DoRead());
    if (TextScriptUIManager* presenter = Presenter())
        presenter->RegistOnce([this] { SkipRead(); });
}

Engine::Routine NewbieTextLine::DoRead()
{
    const std::size_t n = _lines.size();
    std::size_t characters = 0;
    for (const std::u32string& line : _lines)
        characters += line.size();
    const float perCharacter = CharacterTime(n, characters);
    std::u32string shown(n, U'\n');
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::u32string& line = _lines[i];
        // Where the next character goes: before the pending closing tag, before the line's break.
        std::size_t at = shown.size() - n + i;
        // Length of the closing tag already inserted right after the insert position; 0 when there
        // is none.
        std::size_t pending = 0;
        std::size_t read = 0;
        while (read < line.size())
        {
            // One step: what appears together, then one wait.
            bool typed = false;
            while (!typed && read < line.size())
            {
                const char32_t c = line[read];
                if (c == U'<' && pending > 0)
                {
                    // The closing tag already shown: step over it in the source and type after it.
                    const std::size_t end = TagEnd(line, read);
                    read = end == std::u32string::npos ? line.size() : end + 1;
                    // typed stays false here, so the character after the closing tag still appears
                    // in this same step.
                    at += pending;
                    pending = 0;
                    continue;
                }
                if (c == U'<')
                {
                    const std::size_t end = TagEnd(line, read);
                    if (end != std::u32string::npos)
                    {
                        // An opening tag: the tag and the first character inside appear at once, the
                        // matching closing tag right after them.
                        shown.insert(at, line, read, end + 1 - read);
                        at += end + 1 - read;
                        read = end + 1;
                        if (read < line.size() && line[read] != U'<')
                        {
                            shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(at), line[read]);
                            ++at;
                            ++read;
                        }
                        // In "ab<b>cd</b>ef" the position is 6 once "<b>c" is in. "</b>" goes in
                        // at 6 and pending becomes 4; "d" then lands before it, and stepping over
                        // the tag moves the position from 7 to 11 for "e". Without a further '<',
                        // as in "<i>ab", pending stays 0.
                        const std::size_t close = line.find(U'<', read);
                        if (close != std::u32string::npos)
                        {
                            const std::size_t closeEnd = TagEnd(line, close);
                            if (closeEnd != std::u32string::npos)
                            {
                                pending = closeEnd + 1 - close;
                                shown.insert(at, line, close, pending);
                            }
                        }
                        typed = true;
                        continue;
                    }
                    // A '<' that opens no tag is text.
                }
                shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(at), c);
                ++at;
                ++read;
                typed = true;
            }
            if (Engine::LabelBase* label = text.Get())
                label->SetText(Encode(shown));
            // The last step of a line waits lineTime in place of perCharacter, and the last line
            // goes straight on. An empty line never enters the loop, so it adds no wait.
            if (read < line.size())
                co_await Engine::WaitForSeconds(perCharacter);
            else if (i + 1 < n)
                co_await Engine::WaitForSeconds(lineTime);
        }
    }
    StartRoutine("WaitToClear", WaitToClear());
}

void NewbieTextLine::SkipRead()
{
    // A DoRead left running would write its partial text over the full one.
    StopAllRoutines();
    if (Engine::LabelBase* label = text.Get())
        label->SetText(content);
    StartRoutine("WaitToClear", WaitToClear());
}

Engine::Routine NewbieTextLine::WaitToClear()
{
    if (TextScriptUIManager* presenter = Presenter())
    {
        // After typing that ran to its end, SkipRead is still registered; it has to go before
        // SkipWait takes the tap.
        presenter->UnRegistAll();
        presenter->RegistOnce([this] { SkipWait(); });
    }
    co_await Engine::WaitForSeconds(waitTime);
    if (TextScriptUIManager* presenter = Presenter())
        presenter->UnRegistAll();
    StartRoutine("DoClear", DoClear());
}

void NewbieTextLine::SkipWait()
{
    // Ends WaitToClear, which would otherwise start DoClear a second time when its wait is over.
    StopAllRoutines();
    if (TextScriptUIManager* presenter = Presenter())
        presenter->UnRegistAll();
    StartRoutine("DoClear", DoClear());
}

Engine::Routine NewbieTextLine::DoClear()
{
    Engine::Ref<Engine::Image> image(GetComponent<Engine::Image>());
    float t = 0.0f;
    float s = 0.0f;
    // Draws before it adds the frame time, so the first step leaves the image at full opacity.
    auto backgroundStep = [&]
    {
        SetAlpha(image.Get(), 1.0f - s / screenCleanTime);
        s += Engine::Time::DeltaTime();
    };
    while (t < textCleanTime && image.Get() != nullptr && text.Get() != nullptr)
    {
        co_yield {};
        t += Engine::Time::DeltaTime();
        const float opacity = std::max(0.0f, 1.0f - t / textCleanTime);
        SetAlpha(text.Get(), opacity);
        // With the defaults the image starts to fade once the text is below 0.3, after about 0.7
        // s, and needs 0.3 s, so both end at about 1 s.
        if (opacity < screenCleanRatio)
            backgroundStep();
    }
    // Also clears the text when textCleanTime is zero and the loop above never ran.
    SetAlpha(text.Get(), 0.0f);
    // Carries on the background fade when the text is done first.
    while (s < screenCleanTime && image.Get() != nullptr)
    {
        co_yield {};
        backgroundStep();
    }
    if (forceTutorialStep)
        forceTutorialStep(kFirstRoomStep);
    GetSceneObject()->SetActive(false);
}

} // namespace Wobbly
