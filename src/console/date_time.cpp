/*
 * Formats date and time fields with leading zeros to minimum widths; snprintf cuts a text at 31
 * characters.
 */
#include "console/date_time.h"

#include <cstdio>

namespace tallybox {

std::string date_text(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month, t.day, t.year);
    return text;
}

std::string time_text(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

}  // namespace tallybox
