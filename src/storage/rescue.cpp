#include "storage/rescue.h"

#include "console/failure.h"
#include "storage/data_file.h"

namespace tallybox {
namespace {

// RESCUE99 still fits the eight columns of a name in the file listing.
constexpr int kLastRescueNumber = 99;

std::string rescue_file_name(int number) {
    return "RESCUE" + (number == 0 ? std::string() : std::to_string(number)) + ".TBX";
}

}  // namespace

std::optional<std::string> rescue_unsaved_work(const Store& store, FileSystem& files) {
    if (!store.unsaved) return std::nullopt;
    for (int number = 0; number <= kLastRescueNumber; ++number) {
        std::string name = rescue_file_name(number);
        try {
            // Line 1 names the rescue file itself, as a saved file names
            // the name it was saved under.
            if (files.create_file(name, data_file_bytes(store, name))) return "UNSAVED RECORDS WRITTEN TO " + name;
        } catch (const Failure& failure) {
            return "UNSAVED RECORDS COULD NOT BE WRITTEN TO " + name + ": " + std::string(error_message(failure.code));
        }
    }
    return "UNSAVED RECORDS COULD NOT BE WRITTEN: " + rescue_file_name(kLastRescueNumber) + " EXISTS";
}

}  // namespace tallybox
