// What reaches the interface from outside: players' names and other texts shown through the labels'
// markup, messages a web page sends, and PNG bytes. Modes, from the first byte:
// - markup: the rest is marked-up text; parsing never fails, the runs' text is the plain text, and the
//   escaped text shows exactly as given, also inside a colour tag;
// - web message: the rest is a page's message address; a parsed one names its scheme and path;
// - PNG: the rest is a file; a decoded picture has the size it claims and encodes again.
#include "engine/rendering/PngCodec.h"
#include "engine/services/Log.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/WebView.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Log::SetEchoToStderr(false);
    if (size < 1)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3)
    {
    case 0:
    {
        std::vector<TextRun> runs;
        TextMarkup::Parse(rest, runs);
        std::string joined;
        for (const TextRun& r : runs)
            joined += r.text;
        FUZZ_CHECK(joined == TextMarkup::PlainText(rest));
        FUZZ_CHECK(joined.size() <= rest.size());
        const std::string escaped = TextMarkup::Escape(rest);
        FUZZ_CHECK(TextMarkup::PlainText(escaped) == rest);
        FUZZ_CHECK(TextMarkup::PlainText("<color=#FF0000>" + escaped + "</color>") == rest);
        break;
    }
    case 1:
    {
        WebViewMessage message;
        if (WebViewMessage::Parse(rest, message))
        {
            FUZZ_CHECK(!message.scheme.empty());
            FUZZ_CHECK(rest.size() <= WebViewMessage::kMaxLength);
            FUZZ_CHECK(message.rawMessage == rest);
        }
        break;
    }
    default:
    {
        const auto picture = PngCodec::Decode(std::span<const uint8_t>(data + 1, size - 1), "fuzz");
        if (picture != nullptr)
        {
            FUZZ_CHECK(picture->Width() > 0 && picture->Height() > 0);
            FUZZ_CHECK(picture->Pixels().size() ==
                       static_cast<size_t>(picture->Width()) * static_cast<size_t>(picture->Height()));
            std::vector<uint8_t> again;
            FUZZ_CHECK(PngCodec::Encode(*picture, again));
        }
        break;
    }
    }
    return 0;
}
