#include "records/list_change_print.h"

#include "records/record_selection.h"
#include "records/scan_engine.h"
#include "session.h"

namespace tallybox {

namespace {

// The file title, record selection, then the scan of the chosen records.
void scan_selected(Session& s, Output output) {
    s.screen().text(s.store.file_title);
    if (!select_records(s)) return;
    ScanRequest request;
    request.lower_bound = s.lower_bound;
    request.upper_bound = s.upper_bound;
    request.output = output;
    request.task = s.command_number == command::Change ? RecordTask::Edit : RecordTask::Show;
    scan(s, request);
}

}  // namespace

void list_records(Session& s) { scan_selected(s, Output::Screen); }

void print_records(Session& s) { scan_selected(s, Output::Printer); }

}  // namespace tallybox
