// Speed of the screen's history: a line kept as it scrolls off a full
// history, and a page of history composed for PgUp.

#include <benchmark/benchmark.h>

#include <string>

#include "console/history_pager.h"
#include "console/screen_grid.h"

namespace tallybox::bench {
namespace {

// A grid whose history is full: 2,024 lines of 80 characters written.
ScreenGrid full_history() {
    ScreenGrid grid;
    std::string line(ScreenGrid::kColumns, 'X');
    for (std::size_t n = 0; n < ScreenHistory::kLines + ScreenGrid::kScrollRows; ++n)
        for (unsigned char ch : line) grid.put(ch);
    return grid;
}

void ScrollOfAFullHistory(benchmark::State& state) {
    ScreenGrid grid = full_history();
    for (auto _ : state) {
        grid.scroll_up();
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(ScrollOfAFullHistory);

// PgUp from the live screen, then back: one page composed each time.
void HistoryPageOfAFullHistory(benchmark::State& state) {
    ScreenGrid grid = full_history();
    HistoryPager pager(grid);
    for (auto _ : state) {
        pager.page_up();
        benchmark::DoNotOptimize(pager.shown());
        pager.to_live();
    }
}
BENCHMARK(HistoryPageOfAFullHistory);

}  // namespace
}  // namespace tallybox::bench
