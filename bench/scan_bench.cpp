// Speed of the record walk over the full file: every record shown, printed,
// or tested by the match of SEARCH, as LIST, PRINT and SEARCH go over them.

#include <benchmark/benchmark.h>

#include <optional>

#include "commands/record_display.h"
#include "full_file.h"
#include "records/record_walk.h"

namespace tallybox::bench {
namespace {

void Scan(benchmark::State& state, Output output, std::optional<Match> match) {
    auto file = full_file_session("");
    Session& s = file->session;
    for (auto _ : state) {
        for (int i : RecordWalk(s.store, {1, kRecordLimit}, match ? &*match : nullptr)) show_record(s, i, output);
        end_record_list(s, output);
        file->printer.bytes.clear();
    }
}

BENCHMARK_CAPTURE(Scan, ListAllRecordsOnTheScreen, Output::Screen, std::nullopt);
BENCHMARK_CAPTURE(Scan, PrintAllRecords, Output::Printer, std::nullopt);
BENCHMARK_CAPTURE(Scan, SearchAllRecords, Output::Screen, Match{3, std::string(kRareText)});

}  // namespace
}  // namespace tallybox::bench
