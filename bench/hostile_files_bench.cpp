// Data files of hostile size, 16 MB in one place: a title, a field name or
// a record line that long, or a million lines. Reading one (as LOAD and
// tbxtool check do) and a whole LOAD of it at the main menu must cost time
// linear in the file's size, so that such a file is refused well within a
// second.

#include <benchmark/benchmark.h>

#include <string>

#include "commands/program.h"
#include "storage/data_file_reading.h"
#include "support/test_console.h"

namespace tallybox::bench {
namespace {

constexpr std::size_t kHostileSize = 16 << 20;

std::string hostile_file(int which) {
    const std::string huge(kHostileSize, 'X');
    switch (which) {
        case 0: return "F.TBX," + huge + "\r\n 0  1  10 \r\n\"NAME      ,A~\"\r\n\x1a";
        case 1: return "F.TBX,T\r\n 0  1  10 \r\n\"" + huge + ",A~\"\r\n\x1a";
        case 2: return "F.TBX,T\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n\"" + huge + "~\"\r\n\x1a";
        case 3: {
            std::string file = "F.TBX,T\r\n 1  1  10 \r\n\"NAME      ,A~\"\r\n";
            while (file.size() < kHostileSize) file += "\"R~\"\r\n";
            return file + "\x1a";
        }
        default: return "F.TBX,T\r\n" + std::string(kHostileSize, ' ') + "\r\n\x1a";
    }
}

const char* const kWhat[] = {"Title", "FieldName", "RecordLine", "MillionLines", "BlankHeaderLine"};

void ReadingAHostileFile(benchmark::State& state) {
    const std::string bytes = hostile_file(static_cast<int>(state.range(0)));
    state.SetLabel(kWhat[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(read_data_file(bytes).problems.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadingAHostileFile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Menu choice 2 and the file's name, up to the question that follows its refusal.
void LoadingAHostileFile(benchmark::State& state) {
    const std::string bytes = hostile_file(static_cast<int>(state.range(0)));
    state.SetLabel(kWhat[state.range(0)]);
    for (auto _ : state) {
        std::vector<Key> keys{Key::function(2)};
        for (Key key : testing::typed("F\r")) keys.push_back(key);
        testing::TestConsole run(keys);
        run.files.files["F.TBX"] = bytes;
        try {
            run_session(run.session);
        } catch (const testing::KeysExhausted&) {
        }
        benchmark::DoNotOptimize(run.session.store.record_count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(LoadingAHostileFile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallybox::bench
