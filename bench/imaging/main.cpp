// Runs our imaging jobs and the same jobs in ImageMagick and libvips in one process and
// one run, then prints each peer's time as a ratio to ours (above 1: we are faster).
#include "bench/imaging/jobs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const std::string full = run.benchmark_name();
            const auto slash = full.rfind('/');
            const std::string job = full.substr(0, slash);
            std::string tool = full.substr(slash + 1);
            if (const auto extra = tool.find('/'); extra != std::string::npos)
                tool.resize(extra); // drop suffixes such as "/real_time"
            if (m_times.find(job) == m_times.end())
                m_order.push_back(job);
            m_times[job][tool] = run.GetAdjustedRealTime();
        }
    }

    void printRatios() const
    {
        std::printf("\n%-44s %10s %12s %8s %10s %8s\n", "job (ms, one thread)", "ours", "ImageMagick",
                    "IM/ours", "libvips", "vips/ours");
        for (const std::string& job : m_order) {
            const auto& t = m_times.at(job);
            auto get = [&t](const char* tool) {
                const auto it = t.find(tool);
                return it == t.end() ? -1.0 : it->second;
            };
            const double ours = get(bench::kOurs), im = get("ImageMagick"), vips = get("libvips");
            std::printf("%-44s %10.1f", job.c_str(), ours);
            printPeer(im, ours);
            printPeer(vips, ours);
            std::printf("\n");
        }
    }

private:
    static void printPeer(double peer, double ours)
    {
        if (peer < 0 || ours <= 0)
            std::printf(" %12s %8s", "-", "-");
        else
            std::printf(" %12.1f %8.2f", peer, peer / ours);
    }

    std::vector<std::string> m_order;
    std::map<std::string, std::map<std::string, double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    bench::registerOurJobs();
    bench::registerImageMagickJobs();
    bench::registerVipsJobs();
    bench::registerLoadJobs();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
