#include "records/list_change_print.h"

#include "records/record_selection.h"
#include "records/scan_engine.h"
#include "session.h"

namespace tallybox {

void list_records(Session& s) {
    s.screen().text(s.store.file_title);
    if (select_records(s)) scan(s);
}

void print_records(Session& s) {
    s.printer_flag = 1;
    list_records(s);
}

}  // namespace tallybox
