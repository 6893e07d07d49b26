#pragma once
// JSON helpers of the start-up records and the battle event log.
#include "framework/config/JsonReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Framework
{

class JsonHelper
{
public:
    // The JSON text of anything nlohmann can convert (to_json).
    template <typename T> static std::string SerializeJSON(const T& value)
    {
        return nlohmann::json(value).dump();
    }

    // A new T from JSON text (T lists its Fields); none, with the reason in `error` when given.
    template <FrameWork::JsonRecord T>
    static std::optional<T> DeserializeJSON(std::string_view text, std::string* error = nullptr)
    {
        std::string problem;
        const auto doc = FrameWork::JsonReader::Parse(text, "json", problem);
        T record;
        if (doc && FrameWork::JsonReader::ReadRecord(*doc, "json", record, problem))
            return record;
        if (error)
            *error = problem;
        return std::nullopt;
    }

    // Milliseconds from 1970-01-01 00:00 UTC to the given wall-clock time read as UTC+8.
    static int64_t ConvertToTimeStamp(int year, int month, int day, int hour, int minute, int second,
                                      int millisecond = 0);
};

} // namespace Framework
