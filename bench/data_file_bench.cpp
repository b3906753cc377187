// Speed of writing and reading a full data file, which SAVE and LOAD (and
// the rescue of unsaved work) do in one piece.

#include <benchmark/benchmark.h>

#include <string>

#include "storage/data_file.h"

namespace tallybox {
namespace {

// 301 records of 255 characters under 21 definitions.
Store full_store() {
    Store s;
    s.file_title = "FULL FILE";
    s.field_name_width = 10;
    s.field_count = kMaxFields;
    for (int j = 1; j <= kMaxFields; ++j) s.field_definitions[static_cast<std::size_t>(j)] = std::string(10, 'F') + ",A";
    s.record_count = kRecordLimit;
    for (int i = 1; i <= kRecordLimit; ++i) s.records[static_cast<std::size_t>(i)] = std::string(254, 'R') + "~";
    return s;
}

void DataFileBytesOfAFullFile(benchmark::State& state) {
    Store s = full_store();
    for (auto _ : state) benchmark::DoNotOptimize(data_file_bytes(s, "FULL.TBX"));
}
BENCHMARK(DataFileBytesOfAFullFile);

void ReadingAFullDataFile(benchmark::State& state) {
    std::string bytes = data_file_bytes(full_store(), "FULL.TBX");
    for (auto _ : state) benchmark::DoNotOptimize(read_data_file(bytes).store.record_count);
}
BENCHMARK(ReadingAFullDataFile);

}  // namespace
}  // namespace tallybox
