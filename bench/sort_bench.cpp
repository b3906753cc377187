// Speed of SORT over the full file: numeric keys are read afresh at every
// comparison, text keys compared byte by byte.

#include <benchmark/benchmark.h>

#include <string_view>

#include "full_file.h"
#include "commands/commands.h"

namespace tallybox::bench {
namespace {

void SortFullFile(benchmark::State& state, std::string_view answers) {
    for (auto _ : state) {
        state.PauseTiming();
        auto file = full_file_session(answers);
        state.ResumeTiming();
        sort_records(file->session);
        benchmark::DoNotOptimize(file->session.store.records[1]);
    }
}
BENCHMARK_CAPTURE(SortFullFile, NumericField, "1\r");
BENCHMARK_CAPTURE(SortFullFile, LastWordOfTextField, "2\rY\r");
BENCHMARK_CAPTURE(SortFullFile, WholeTextField, "2\rN\r");

}  // namespace
}  // namespace tallybox::bench
