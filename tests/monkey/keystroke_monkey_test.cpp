// The keystroke monkey: many whole sessions of random but plausible keys,
// with the rules of the record store checked before every key and the
// round trip through SAVE and LOAD at every command prompt. Each seed
// keeps one folder across its sessions, so that later sessions load what
// earlier ones saved. The fault runs do the same on a folder and a printer
// that fail now and then. TALLYBOX_MONKEY_SESSIONS sets the sessions per seed
// for a longer run (the default keeps CI quick).

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <utility>

#include "console/console.h"
#include "monkey/faulty_devices.h"
#include "monkey/monkey_keys.h"
#include "commands/session.h"
#include "commands/program.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"
#include "support/fakes.h"
#include "support/store_invariants.h"

namespace tallybox::testing {
namespace {

struct MonkeyFault {
    std::string what;
};

int sessions_per_seed() {
    const char* n = std::getenv("TALLYBOX_MONKEY_SESSIONS");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 250;
}

// The keys of a session, readable enough to replay by hand.
std::string replay_text(const std::vector<Key>& keys) {
    std::string text;
    for (Key k : keys) {
        if (k.code != KeyCode::Char)
            text += "<k" + std::to_string(static_cast<int>(k.code)) + ">";
        else if (k.ch == 13)
            text += "\\r";
        else if (k.ch < 32 || k.ch > 126)
            text += "<c" + std::to_string(k.ch) + ">";
        else
            text.push_back(static_cast<char>(k.ch));
    }
    return text;
}

// What SAVE left in the folder under the store's name is the store, byte
// for byte, as long as nothing has changed since: all but the stored file
// name in line 1, which a backup loaded under its own name keeps as it was.
std::string saved_file_fault(const Store& store, MemoryFiles& files) {
    if (store.unsaved || store.file_name.empty()) return {};
    auto it = files.files.find(store.file_name);
    if (it == files.files.end()) return {};
    const std::string& saved = it->second;
    const std::string expected = data_file_bytes(store, store.file_name);
    const auto after_line_one = [](const std::string& bytes) { return bytes.substr(bytes.find("\r\n")); };
    const bool same = after_line_one(saved) == after_line_one(expected) &&
                      read_data_file(saved).store.file_title == store.file_title;
    return same ? std::string() : "the saved file is not the store";
}

struct Totals {
    long sessions = 0, commands = 0, keys = 0, rescues = 0;
};

// The records and whether they are unsaved, as a command prompt saw them.
struct Snapshot {
    std::vector<std::string> records;
    bool unsaved = false;
};

Snapshot snapshot(const Store& store) {
    Snapshot shot{{store.records.begin() + 1, store.records.begin() + 1 + store.record_count}, store.unsaved};
    return shot;
}

bool screen_shows(const ScreenGrid& grid, std::string_view text) {
    for (int n = 1; n <= ScreenGrid::kRows; ++n)
        if (grid.line(n).find(text) != std::string::npos) return true;
    return false;
}

// A run that ended by Ctrl+C or a fatal error, and a run whose keys ran out
// (as if killed while it waited for a key), left its unsaved records in
// exactly one new rescue file, which loads to the same store; with nothing
// unsaved it left none. A rescue the folder refused must say so instead.
// The rescue file is taken away again, so that the seed's folder never runs
// out of rescue names.
std::string rescue_fault(const Store& store, MemoryFiles& files, const std::map<std::string, std::string>& before,
                         bool refused = false) {
    std::vector<std::string> made;
    for (const auto& [name, bytes] : files.files)
        if (name.rfind("RESCUE", 0) == 0 && !before.contains(name)) made.push_back(name);
    if (refused) {
        for (const std::string& name : made) files.files.erase(name);
        return {};
    }
    if (!store.unsaved) return made.empty() ? std::string() : "a rescue file with nothing unsaved";
    if (made.size() != 1) return std::to_string(made.size()) + " rescue files for unsaved records";
    const std::string name = made.front();
    std::string fault = files.files[name] == data_file_bytes(store, name) ? round_trip_fault(store, name)
                                                                           : "the rescue file is not the store";
    files.files.erase(name);
    return fault;
}

// One session in the seed's folder; empty when every rule held, else what
// broke, the screen and the keys. With faulty, the folder fails now and
// then: a failed SAVE must say so and keep every record unsaved in memory.
std::string run_one(std::uint32_t seed, MemoryFiles& files, CapturedPrinter& printer, Totals& totals,
                    FaultyFiles* faulty = nullptr) {
    std::vector<std::string> names;
    for (const auto& entry : files.files) names.push_back(entry.first);
    MonkeyKeys monkey(seed, 100 + static_cast<int>(seed % 7) * 100, names);
    FixedClock clock;
    Console console(Devices{monkey, monkey, printer, clock, files});
    Session session(console);
    Snapshot last;
    monkey.watch([&](bool at_prompt) {
        const Store& store = session.store;
        if (std::string fault = store_fault(store, true); !fault.empty()) throw MonkeyFault{fault};
        if (!at_prompt) return;
        const std::string name = store.file_name.empty() ? "MONKEY.TBX" : store.file_name;
        if (std::string fault = round_trip_fault(store, name); !fault.empty()) throw MonkeyFault{fault};
        if (std::string fault = saved_file_fault(store, files); !fault.empty()) throw MonkeyFault{fault};
        Snapshot now = snapshot(store);
        if (faulty != nullptr && std::exchange(faulty->failed_write, false)) {
            if (!screen_shows(console.grid(), "** FILE NOT SAVED: ")) throw MonkeyFault{"a failed SAVE said nothing"};
            if (now.records != last.records) throw MonkeyFault{"a failed SAVE changed the records"};
            if (last.unsaved && !now.unsaved) throw MonkeyFault{"a failed SAVE counts as saved"};
        }
        last = std::move(now);
    });

    std::string problem;
    const std::map<std::string, std::string> before = files.files;
    if (faulty != nullptr) faulty->failed_rescue_write = false;
    try {
        RunEnd end = run_session(session);
        // Only a printer that fails ends the program with a fatal error; it
        // says which error, and the records of the last prompt are all there.
        if (end == RunEnd::FatalError && !screen_shows(console.grid(), " in line ")) problem = "a silent fatal error";
        if (end == RunEnd::FatalError && snapshot(session.store).records != last.records)
            problem = "a fatal error lost records";
        if (end == RunEnd::FatalError && faulty == nullptr) problem = "a fatal error";
        if (end != RunEnd::Normal && problem.empty()) {
            bool refused = screen_shows(console.grid(), "UNSAVED RECORDS COULD NOT BE WRITTEN TO ");
            problem = rescue_fault(session.store, files, before, refused);
            if (session.store.unsaved) ++totals.rescues;
        }
        if (end == RunEnd::Normal && problem.empty())
            for (const auto& entry : files.files)
                if (entry.first.rfind("RESCUE", 0) == 0 && !before.contains(entry.first))
                    problem = "END or menu choice 0 left a rescue file";
    } catch (const MonkeyDone&) {
        // A failed write of the kept rescue file is tried again at the next
        // change only, so a faulty folder may hold an older copy here.
        bool refused = faulty != nullptr && std::exchange(faulty->failed_rescue_write, false);
        problem = rescue_fault(session.store, files, before, refused);
    } catch (const MonkeyFault& fault) {
        problem = fault.what;
    }
    ++totals.sessions;
    totals.commands += monkey.commands();
    totals.keys += static_cast<long>(monkey.keys().size());
    if (problem.empty()) return {};
    std::string screen;
    for (int n = 1; n <= ScreenGrid::kRows; ++n) screen += console.grid().trimmed_line(n) + "\n";
    return "seed " + std::to_string(seed) + ": " + problem + "\n" + screen + "keys: " + replay_text(monkey.keys());
}

class KeystrokeMonkey : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(KeystrokeMonkey, KeepsEveryRuleOfTheStoreInEverySession) {
    MemoryFiles files;
    Totals totals;
    const int sessions = sessions_per_seed();
    for (int k = 0; k < sessions; ++k) {
        const std::uint32_t seed = GetParam() * 100003u + static_cast<std::uint32_t>(k);
        CapturedPrinter printer;
        std::string failure = run_one(seed, files, printer, totals);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    std::cout << "monkey seed " << GetParam() << ": " << totals.sessions << " sessions, " << totals.commands
              << " commands, " << totals.keys << " keys, " << totals.rescues << " rescue files, " << files.files.size()
              << " files\n";
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, KeystrokeMonkey, ::testing::Range<std::uint32_t>(1, 9));

class FaultMonkey : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FaultMonkey, FailingFilesAndPrintersLoseNothing) {
    constexpr int kPrinterErrors[] = {error::DeviceTimeout, error::DeviceFault, error::OutOfPaper};
    FaultyFiles files(2 + static_cast<int>(GetParam() % 3), 3 + static_cast<int>(GetParam() % 4));
    Totals totals;
    long printer_faults = 0;
    const int sessions = sessions_per_seed();
    for (int k = 0; k < sessions; ++k) {
        const std::uint32_t seed = GetParam() * 200003u + static_cast<std::uint32_t>(k);
        FaultyPrinter printer(seed % 200, kPrinterErrors[seed % 3]);
        std::string failure = run_one(seed, files, printer, totals, &files);
        ASSERT_TRUE(failure.empty()) << failure;
        printer_faults += printer.faults;
    }
    std::cout << "fault monkey seed " << GetParam() << ": " << totals.sessions << " sessions, " << totals.commands
              << " commands, " << files.faults << " file faults, " << printer_faults << " printer faults\n";
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, FaultMonkey, ::testing::Range<std::uint32_t>(1, 5));

}  // namespace
}  // namespace tallybox::testing
