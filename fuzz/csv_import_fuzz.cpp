// Arbitrary bytes as the CSV file of tbxtool import, its separator taken
// from its header line. A file that import accepts must give a data file
// that check finds sound and that export gives back as the same header and
// values, each character as the code page has it.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "fuzz_check.h"
#include "platform/cp437.h"
#include "storage/data_file_reading.h"
#include "tool/check.h"
#include "tool/csv.h"
#include "tool/tool.h"

using namespace tallybox;
using namespace tallybox::tool;

namespace {

// One folder for the whole run, in memory where the system has it, removed
// when the run ends.
struct WorkFolder {
    WorkFolder() {
        path = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        path += "/tbxtool-fuzz-XXXXXX";
        fuzz::require(::mkdtemp(path.data()) != nullptr, "no folder for the files");
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& work_folder() {
    static const WorkFolder folder;
    return folder.path;
}

struct Run {
    int status;
    std::string out, err;
};

Run run_command(DiskFiles& files, const Words& words) {
    std::ostringstream out, err;
    Context io{out, err, files};
    int status = run_tool(words, io);
    return {status, out.str(), err.str()};
}

std::vector<CsvRow> rows_of(std::string_view csv, char separator) {
    auto parsed = parse_csv(csv, separator);
    fuzz::require(std::holds_alternative<std::vector<CsvRow>>(parsed), "export wrote CSV its own reader refuses");
    return std::get<std::vector<CsvRow>>(parsed);
}

std::string without_trailing_blanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string csv(reinterpret_cast<const char*>(data), size);
    DiskFiles files(work_folder());
    { std::ofstream(work_folder() + "/in.csv", std::ios::binary | std::ios::trunc) << csv; }

    Run import = run_command(files, {"import", "in.csv", "-o", "OUT.TBX", "--force"});
    fuzz::require(import.status == kDone || import.status == kRefused, "import could not run: " + import.err);
    // A separator other than the comma is said, and is no refusal.
    const char separator = header_separator(csv);
    const std::string said = separator == ','  ? ""
                             : separator == ';' ? "tbxtool import: in.csv: values separated by semicolons, as in its header line\n"
                                                : "tbxtool import: in.csv: values separated by tabs, as in its header line\n";
    fuzz::require(import.err.starts_with(said), "import did not say its separator: " + import.err);
    fuzz::require((import.status == kDone) == (import.err == said),
                  "import's status and messages disagree: " + import.err);
    if (import.status != kDone) return 0;

    const std::string bytes = files.read_file("OUT.TBX");
    for (const FileProblem& problem : read_data_file(bytes).problems)
        fuzz::require(false, "check finds fault with what import wrote: " + problem_line("OUT.TBX", problem));

    Run exported = run_command(files, {"export", "OUT.TBX"});
    fuzz::require(exported.status == kDone && exported.err.empty(), "export refused what import wrote: " + exported.err);
    std::vector<CsvRow> given = rows_of(csv, separator), back = rows_of(exported.out, ',');
    fuzz::require(given.size() == back.size(), "export gave another number of rows");
    for (std::size_t i = 0; i < given.size(); ++i) {
        fuzz::require(given[i].fields.size() == back[i].fields.size(), "export gave another number of values");
        for (std::size_t j = 0; j < given[i].fields.size(); ++j) {
            // Field names are padded to one width in the data file, and a
            // character the code page takes under another name (Greek mu
            // for the micro sign) comes back as the code page's own.
            const std::string given_text = i == 0 ? without_trailing_blanks(given[i].fields[j]) : given[i].fields[j];
            std::string bytes;
            try {
                bytes = cp437::from_utf8(given_text);
            } catch (const cp437::NotInCodePage& problem) {
                fuzz::require(false, std::string("import took what the code page lacks: ") + problem.what());
            }
            const std::string want = cp437::to_utf8(bytes);
            fuzz::require(back[i].fields[j] == want, "value changed: \"" + want + "\" came back as \"" + back[i].fields[j] + "\"");
        }
    }
    return 0;
}
