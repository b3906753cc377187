// Number reading of arbitrary text and the number text of arbitrary
// doubles and integers. A value that reading gives, written as number text
// and read again, comes back to within its 16 significant digits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/failure.h"
#include "console/number_reading.h"
#include "console/number_text.h"
#include "fuzz_check.h"

using namespace tallybox;

namespace {

constexpr std::string_view kNumberTextCharacters = " -.0123456789D+";

// Checks the form alone, not the value, so it also serves doubles that cannot be read back.
void check_number_text(const std::string& text) {
    fuzz::require(!text.empty() && (text[0] == ' ' || text[0] == '-'), "a sign position first: " + text);
    fuzz::require(text.size() <= 24, "short: " + text);
    fuzz::require(text.find_first_not_of(kNumberTextCharacters) == std::string::npos, "digits only: " + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    NumberScan scan = scan_number(text);
    fuzz::require(scan.used <= text.size(), "reads within the text");
    try {
        double value = number_reading(text);
        // number_reading must throw when the scan overflows, so coming this far with scan.overflow
        // set breaks the rule.
        fuzz::require(!scan.overflow && value == scan.value, "reading agrees with the scan");
        fuzz::require(std::isfinite(value) && std::fabs(value) <= kNumberLimit, "a value in range");
        const std::string shown = number_text(value);
        check_number_text(shown);
        double again = number_reading(shown);
        // The tolerance is relative to the value: 1000 may come back at most 1e-12 away, while 0
        // must come back exactly.
        fuzz::require(std::fabs(again - value) <= std::fabs(value) * 1e-15, "read back: " + shown);
    } catch (const Failure& failure) {
        // A Failure from reading the shown text back lands here too; scan.overflow is then false,
        // so the run aborts.
        fuzz::require(failure.code == error::Overflow && scan.overflow, "only Overflow fails");
    }

    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        // The raw bits may be a NaN, an infinity or a value beyond kNumberLimit; the form must
        // hold even then, but nothing is read back.
        check_number_text(number_text(raw));
    }
    if (size >= sizeof(std::int16_t)) {
        std::int16_t raw;
        std::memcpy(&raw, data, sizeof raw);
        const std::string shown = number_text(raw);
        // to_string brings its own minus, so only zero and positive values get the blank: 5 gives
        // " 5" and -5 gives "-5".
        fuzz::require(shown == (raw < 0 ? "" : " ") + std::to_string(raw), "integer text: " + shown);
    }
    return 0;
}
