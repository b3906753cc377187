// Speed of COUNT: every whole record string of the full file searched.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "full_file.h"
#include "commands/commands.h"

namespace tallybox::bench {
namespace {

void CountFullFile(benchmark::State& state, std::string_view text) {
    const std::string answer = std::string(text) + "\r";
    for (auto _ : state) {
        state.PauseTiming();
        auto file = full_file_session(answer);
        state.ResumeTiming();
        count_records(file->session);
        benchmark::DoNotOptimize(file->console.grid());
    }
}
BENCHMARK_CAPTURE(CountFullFile, RareText, kRareText);
BENCHMARK_CAPTURE(CountFullFile, TextInNoRecord, "NOWHERE");

}  // namespace
}  // namespace tallybox::bench
