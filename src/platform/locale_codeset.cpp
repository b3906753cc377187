/*
 * Asks the C library for the locale's codeset once and tests the kept name for UTF-8.
 */
#include "platform/locale_codeset.h"

#include <langinfo.h>

#include <clocale>

namespace tallybox {

const std::string& environment_codeset() {
    static const std::string codeset = [] {
        // Has to precede nl_langinfo, which answers for the locale in force when it is called.
        if (std::setlocale(LC_CTYPE, "") == nullptr) std::setlocale(LC_CTYPE, "C");
        const char* name = ::nl_langinfo(CODESET);
        return std::string(name != nullptr ? name : "ANSI_X3.4-1968");
    }();
    return codeset;
}

bool names_utf8(const std::string& codeset) { return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8"; }

bool environment_is_utf8() { return names_utf8(environment_codeset()); }

}  // namespace tallybox
