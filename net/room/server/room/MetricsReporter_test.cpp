#include "net/room/server/room/MetricsReporter.h"

#include <gtest/gtest.h>

#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Server
{
namespace
{

using Corvid::Network::Testing::WaitUntil;

TEST(MetricsReporterTest, ReportsReachTheCollectorInTheirOrderInBatches)
{
    auto collector = std::make_shared<MetricsCollector>();
    MetricsReporter reporter(collector, nullptr);
    // More than two batches: the last value filed is the last one reported.
    for (int i = 1; i <= 25; ++i)
        reporter.Report(MetricKind::Histogram, "join", "", static_cast<double>(i), nullptr);
    reporter.Report(MetricKind::Counter, "exception_join", "exception happened during join processing", 1,
                    nullptr);
    reporter.Report(MetricKind::Counter, "exception_join", "exception happened during join processing", 1,
                    nullptr);
    ASSERT_TRUE(WaitUntil([&] { return reporter.Pending() == 0 && collector->Value("exception_join") == 2; }));
    EXPECT_EQ(collector->Value("join"), 25);
}

TEST(MetricsReporterTest, WithoutACollectorReportsAreDropped)
{
    MetricsReporter reporter(nullptr, nullptr);
    reporter.Report(MetricKind::Gauge, "room_count", "room count", 3, nullptr);
    EXPECT_EQ(reporter.Pending(), 0u);
}

TEST(MetricsReporterTest, TagValuesKeepLettersAndDigitsOnly)
{
    EXPECT_EQ(MetricsReporter::TagValue("game-7.a b"), "cor_game_7_a_b");
    EXPECT_EQ(MetricsReporter::TagValue(""), "cor_");
}

} // namespace
} // namespace Corvid::Network::Server
