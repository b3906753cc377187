// Speed of SORT over a full file of 301 records in reverse order: numeric
// keys are read afresh at every comparison, text keys compared byte by byte.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "session.h"
#include "sortlabel/sort.h"
#include "support/test_console.h"

namespace tallybox {
namespace {

// A file of one numeric and one alphanumeric field, the records in
// descending order of both, with the answers to SORT's questions typed.
struct ReversedFile : testing::TestConsole {
    explicit ReversedFile(std::string_view answers) : TestConsole(testing::typed(answers)) {
        Store& store = session.store;
        store.field_name_width = 10;
        store.field_count = 2;
        store.field_definitions[1] = "AMOUNT    ,N";
        store.field_definitions[2] = "NAME      ,A";
        for (int i = 1; i <= kRecordLimit; ++i) {
            const std::string n = std::to_string(kRecordLimit - i);
            store.records[static_cast<std::size_t>(i)] = n + ".5~JOHN SMITH " + std::string(4 - n.size(), '0') + n + "~";
        }
        store.record_count = kRecordLimit;
    }
};

void SortFile(benchmark::State& state, std::string_view answers) {
    for (auto _ : state) {
        state.PauseTiming();
        auto file = std::make_unique<ReversedFile>(answers);
        state.ResumeTiming();
        sort_records(file->session);
        benchmark::DoNotOptimize(file->session.store.records[1]);
    }
}
BENCHMARK_CAPTURE(SortFile, NumericKeys, "1\r");
BENCHMARK_CAPTURE(SortFile, LastWordKeys, "2\rY\r");
BENCHMARK_CAPTURE(SortFile, WholeValueKeys, "2\rN\r");

}  // namespace
}  // namespace tallybox
