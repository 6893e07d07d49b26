#pragma once
// What the battle-process tests read back from a battle server's folder: the files of a log folder, the
// level result table of the process log and the event counts of the battle event log.
#include "tests/e2e/E2eProcess.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace E2e
{

inline std::vector<std::filesystem::path> Files(const std::filesystem::path& folder,
                                                const std::string& extension)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            if (entry.path().extension() == extension)
                files.push_back(entry.path());
        }
    }
    return files;
}

struct ResultRow
{
    int rank = 0;
    std::string name;
    std::string kind;
    double finish = -1.0; // -1: did not arrive
    std::string grade;
};

// The rows after "level result: scene ..." in the process log: "  <rank> <name> <human|bot> <time|->
// <grade>".
inline std::vector<ResultRow> ResultTable(const std::string& log)
{
    std::vector<ResultRow> rows;
    const size_t header = log.find("level result: scene ");
    if (header == std::string::npos)
        return rows;
    std::istringstream lines(log.substr(log.find('\n', header) + 1));
    std::string line;
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0)
    {
        std::istringstream fields(line);
        ResultRow row;
        std::string finish;
        if (!(fields >> row.rank >> row.name >> row.kind >> finish >> row.grade))
            break;
        row.finish = finish == "-" ? -1.0 : std::stod(finish);
        rows.push_back(row);
    }
    return rows;
}

// The battle event log of a log folder: records per event name; false in `valid` for a line that is no
// JSON record.
inline std::map<std::string, int> EventCounts(const std::filesystem::path& logs, bool& valid)
{
    std::map<std::string, int> events;
    valid = true;
    for (const std::filesystem::path& file : Files(logs / "urt_log", ".log"))
    {
        std::istringstream lines(Read(file));
        std::string line;
        while (std::getline(lines, line))
        {
            const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_discarded())
            {
                valid = false;
                continue;
            }
            ++events[record["H"]["event"].get<std::string>()];
        }
    }
    return events;
}

} // namespace E2e
