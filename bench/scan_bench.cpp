// Speed of the scan engine over a full file: 301 records of 21 fields.

#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "records/scan_engine.h"
#include "session.h"
#include "support/fakes.h"

namespace tallybox {
namespace {

using testing::CapturedPrinter;
using testing::CountingDisplay;
using testing::FixedClock;
using testing::MemoryFiles;
using testing::ScriptKeys;

struct FullFile {
    FullFile() {
        Store& store = session.store;
        store.field_name_width = 10;
        store.field_count = kMaxFields;
        for (int j = 1; j <= kMaxFields; ++j)
            store.field_definitions[static_cast<std::size_t>(j)] = "FIELD" + std::to_string(j) + "    ,A";
        for (int i = 1; i <= kRecordLimit; ++i) {
            std::string record;
            for (int j = 1; j <= kMaxFields; ++j) append_value(record, "VALUE " + std::to_string(i * j));
            store.records[static_cast<std::size_t>(i)] = record;
        }
        store.record_count = kRecordLimit;
        request.upper_bound = kRecordLimit;
    }
    CountingDisplay display;
    ScriptKeys keys{{}};
    CapturedPrinter printer;
    FixedClock clock;
    MemoryFiles files;
    Console console{Devices{display, keys, printer, clock, files}};
    Session session{console};
    ScanRequest request;
};

void ListAllRecordsOnTheScreen(benchmark::State& state) {
    FullFile f;
    for (auto _ : state) scan(f.session, f.request);
}
BENCHMARK(ListAllRecordsOnTheScreen);

void PrintAllRecords(benchmark::State& state) {
    FullFile f;
    f.request.output = Output::Printer;
    for (auto _ : state) {
        scan(f.session, f.request);
        f.printer.bytes.clear();
    }
}
BENCHMARK(PrintAllRecords);

void SearchAllRecords(benchmark::State& state) {
    FullFile f;
    f.request.match = Match{21, "VALUE 6321"};  // only the last record matches
    for (auto _ : state) scan(f.session, f.request);
}
BENCHMARK(SearchAllRecords);

}  // namespace
}  // namespace tallybox
