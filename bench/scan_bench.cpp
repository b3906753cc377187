// Speed of the scan engine over the full file: every record shown, printed,
// or tested by the match of SEARCH.

#include <benchmark/benchmark.h>

#include "full_file.h"
#include "records/scan_engine.h"

namespace tallybox::bench {
namespace {

void Scan(benchmark::State& state, ScanRequest request) {
    auto file = full_file_session("");
    request.upper_bound = kRecordLimit;
    for (auto _ : state) {
        scan(file->session, request);
        file->printer.bytes.clear();
    }
}

ScanRequest printed() {
    ScanRequest r;
    r.output = Output::Printer;
    return r;
}

ScanRequest searched() {
    ScanRequest r;
    r.match = Match{3, std::string(kRareText)};
    return r;
}

BENCHMARK_CAPTURE(Scan, ListAllRecordsOnTheScreen, ScanRequest{});
BENCHMARK_CAPTURE(Scan, PrintAllRecords, printed());
BENCHMARK_CAPTURE(Scan, SearchAllRecords, searched());

}  // namespace
}  // namespace tallybox::bench
