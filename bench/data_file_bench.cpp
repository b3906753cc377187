// Speed of writing and reading a full data file, which SAVE and LOAD (and
// the rescue of unsaved work) do in one piece.

#include <benchmark/benchmark.h>

#include <string>

#include "full_file.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"

namespace tallybox::bench {
namespace {

void DataFileBytesOfTheFullFile(benchmark::State& state) {
    const Store s = full_store();
    for (auto _ : state) benchmark::DoNotOptimize(data_file_bytes(s, "FULL.TBX"));
}
BENCHMARK(DataFileBytesOfTheFullFile);

void ReadingTheFullDataFile(benchmark::State& state) {
    const std::string bytes = data_file_bytes(full_store(), "FULL.TBX");
    for (auto _ : state) benchmark::DoNotOptimize(read_data_file(bytes).store.record_count);
}
BENCHMARK(ReadingTheFullDataFile);

}  // namespace
}  // namespace tallybox::bench
