/*
 * Both commands end in one call of scan, whose request says which records to visit and what to do
 * with them. The request comes from search_step, or, for a sum over all records, is made here with
 * the record count as its upper bound. When search_step gives none, the command ends without a
 * scan.
 */
#include "records/search_sum.h"

#include <optional>

#include "records/search_step.h"
#include "session.h"

namespace tallybox {

namespace {

// The sum field must name a field whose type letter, at position W + 2 of
// its definition, is "N".
bool summable(const Store& store, int field) {
    if (!store.names_field(field)) return false;
    const std::string& definition = store.field_definitions[static_cast<std::size_t>(field)];
    // With a name width of 10 the name fills indexes 0 to 9, the comma is at 10 and the type
    // letter at 11.
    const auto type_position = static_cast<std::size_t>(store.field_name_width) + 1;
    return type_position < definition.size() && definition[type_position] == 'N';
}

}  // namespace

void search_records(Session& s) {
    if (std::optional<ScanRequest> request = search_step(s)) scan(s, *request);
}

void sum_records(Session& s) {
    if (refuse_fieldless_file(s)) return;
    show_field_number_list(s.store, s.screen());
    const int field = s.keyboard().input_integer("Enter FIELD # to be summed");
    if (!summable(s.store, field)) {
        s.screen().text("** IMPROPER FIELD TYPE; Enter again **");
        return;
    }
    std::optional<ScanRequest> request;
    if (s.keyboard().input_text("Do you want to SUM over ALL RECORDS? (Y/N)") == "Y") {
        request.emplace();
        request->upper_bound = s.store.record_count;
    } else {
        request = search_step(s);
        if (!request) return;
    }
    // search_step is given only the session, so task and field are filled in here for both paths.
    request->task = RecordTask::Sum;
    request->sum_field = field;
    scan(s, *request);
}

}  // namespace tallybox
