// Speed of the routines that every listing and sort leans on.

#include <benchmark/benchmark.h>

#include <string>

#include "console/number_reading.h"
#include "console/number_text.h"
#include "records/store.h"

namespace tallybox {
namespace {

void NumberTextOfDoubles(benchmark::State& state) {
    double values[] = {1.5, 2.0 / 3.0, 12345678901234567.0, 1.5e-16, -0.25, 37.5};
    for (auto _ : state)
        for (double v : values) benchmark::DoNotOptimize(number_text(v));
}
BENCHMARK(NumberTextOfDoubles);

void NumberReadingOfValues(benchmark::State& state) {
    const char* texts[] = {"12.50", "1 000", "-3.5E2", "&H1F", "ABC"};
    for (auto _ : state)
        for (const char* t : texts) benchmark::DoNotOptimize(number_reading(t));
}
BENCHMARK(NumberReadingOfValues);

// A full 21-field record of the longest length, split completely.
void FieldSplittingOfAFullRecord(benchmark::State& state) {
    Store store;
    std::string record;
    for (int j = 1; j <= kMaxFields; ++j) append_value(record, std::string(11, static_cast<char>('A' + j)));
    for (auto _ : state) {
        split_fields(store, record, kMaxFields);
        benchmark::DoNotOptimize(store.field_values[kMaxFields]);
    }
}
BENCHMARK(FieldSplittingOfAFullRecord);

}  // namespace
}  // namespace tallybox
