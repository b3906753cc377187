/*
 * Guards commands that need fields, judging by the field count, not the records.
 */
#include "records/fieldless_file.h"

#include "session.h"

namespace tallybox {

bool refuse_fieldless_file(Session& s) {
    if (s.store.field_count > 0) return false;
    s.screen().text("** THIS FILE HAS NO FIELDS **");
    return true;
}

}  // namespace tallybox
