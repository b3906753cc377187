// Arbitrary bytes as a data file: read as LOAD reads it, then loaded by a
// whole run through the main menu and listed. A file that LOAD accepts
// must give a sound store that SAVE writes back to the same store.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "commands/program.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"
#include "support/store_invariants.h"
#include "support/test_console.h"

using namespace tallybox;
using namespace tallybox::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    DataFileReading reading = read_data_file(bytes);
    if (reading.problem.empty()) {
        fuzz::require(store_fault(reading.store, false).empty(), store_fault(reading.store, false));
        const std::string lost = round_trip_fault(reading.store, reading.stored_name);
        fuzz::require(lost.empty(), lost);
    }

    // Menu choice 2, the file's name, then every record listed.
    TestConsole run(typed("2F\rLIST\rA\r") + std::vector<Key>(40, Key::character(kEnter)));
    run.files.files["F.TBX"] = bytes;
    try {
        run_session(run.session);
    } catch (const KeysExhausted&) {
    }
    fuzz::require(store_fault(run.session.store, false).empty(), store_fault(run.session.store, false));
    return 0;
}
