#include "records/list_change_print.h"

#include <optional>

#include "records/record_selection.h"
#include "records/scan_engine.h"
#include "session.h"

namespace tallybox {

namespace {

// The scan of the records of the range.
void scan_range(Session& s, RecordRange range, Output output, RecordTask task) {
    ScanRequest request;
    request.lower_bound = range.lower_bound;
    request.upper_bound = range.upper_bound;
    request.output = output;
    request.task = task;
    scan(s, request);
}

// The file title, record selection, then the scan of the chosen records.
void scan_selected(Session& s, Output output, RecordTask task) {
    s.screen().text(s.store.file_title);
    if (const std::optional<RecordRange> range = select_records(s)) scan_range(s, *range, output, task);
}

}  // namespace

void list_records(Session& s) { scan_selected(s, Output::Screen, RecordTask::Show); }

void change_records(Session& s) { scan_selected(s, Output::Screen, RecordTask::Edit); }

void print_records(Session& s) { scan_selected(s, Output::Printer, RecordTask::Show); }

}  // namespace tallybox
