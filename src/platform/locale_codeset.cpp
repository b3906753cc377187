#include "platform/locale_codeset.h"

#include <langinfo.h>

#include <clocale>

namespace tallybox {

const std::string& environment_codeset() {
    static const std::string codeset = [] {
        if (std::setlocale(LC_CTYPE, "") == nullptr) std::setlocale(LC_CTYPE, "C");
        const char* name = ::nl_langinfo(CODESET);
        return std::string(name != nullptr ? name : "ANSI_X3.4-1968");
    }();
    return codeset;
}

}  // namespace tallybox
