// The content compiler: turns the readable sources of content/ into the binary and scrambled assets
// the game reads. The build runs it; see content/README.md.
#include "tools/contentc/BadWordCompiler.h"
#include "tools/contentc/ContentFiles.h"
#include "tools/contentc/LocalizeWriter.h"
#include "tools/contentc/TableCompiler.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Corvid::Tools;

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage:\n"
                         "  contentc table <name> <rows.json> <out>\n"
                         "  contentc localize <entries.json> <LocalizeConfig.json> <out>\n"
                         "  contentc badword <list.txt> <out>\n"
                         "  contentc scramble <file.json> <out>\n");
    return 2;
}

int Fail(const std::string& error)
{
    std::fprintf(stderr, "contentc: %s\n", error.c_str());
    return 1;
}

std::optional<std::vector<uint8_t>> Run(const std::vector<std::string>& a, std::string& error)
{
    const std::string& command = a[0];
    if (command == "table" && a.size() == 4)
    {
        const auto rows = ContentFiles::ReadJson(a[2], error);
        if (!rows)
            return std::nullopt;
        auto bytes = TableCompiler::Compile(a[1], *rows, error);
        if (!bytes)
            error = a[2] + ":\n" + error;
        return bytes;
    }
    if (command == "localize" && a.size() == 4)
    {
        const auto entries = ContentFiles::ReadJson(a[1], error);
        const auto config = entries ? ContentFiles::ReadJson(a[2], error) : std::nullopt;
        if (!entries || !config)
            return std::nullopt;
        std::vector<std::string> languages;
        const auto it = config->find("RegisterLanguage");
        if (it == config->end() || !it->is_array())
        {
            error = a[2] + ": no RegisterLanguage list";
            return std::nullopt;
        }
        for (const auto& name : *it)
        {
            if (!name.is_string())
            {
                error = a[2] + ": RegisterLanguage holds a value that is not a string";
                return std::nullopt;
            }
            languages.push_back(name.get<std::string>());
        }
        auto bytes = LocalizeWriter::Write(*entries, languages, error);
        if (!bytes)
            error = a[1] + ":\n" + error;
        return bytes;
    }
    if (command == "badword" && a.size() == 3)
    {
        const auto text = ContentFiles::ReadText(a[1], error);
        if (!text)
            return std::nullopt;
        auto bytes = BadWordCompiler::Compile(BadWordCompiler::ParseList(*text), error);
        if (!bytes)
            error = a[1] + ": " + error;
        return bytes;
    }
    if (command == "scramble" && a.size() == 3)
        return ContentFiles::ScrambleJson(a[1], error);
    error.clear();
    return std::nullopt;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto bytes = Run(args, error);
    if (!bytes)
        return error.empty() ? Usage() : Fail(error);
    if (!ContentFiles::WriteAtomically(args.back(), *bytes, error))
        return Fail(error);
    return 0;
}
