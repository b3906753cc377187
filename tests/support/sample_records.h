#pragma once
// A small file of three fields and five records set up in a store
// directly, with values that no typed entry could give ("ABC" in a numeric
// field, an empty city), for tests of the record walk and its display.

#include <string>
#include <vector>

#include "records/store.h"

namespace tallybox::testing {

using Values = std::vector<std::string>;

inline const Values kSampleDefinitions = {"NAME      ,A", "CITY      ,A", "COST      ,N"};
inline const std::vector<Values> kSampleRecords = {
    {"SMITH", "BOSTON", "12.50"},
    {"JONES", "ONTARIO", "ABC"},
    {"ONSLOW", "PARIS", "1 000"},
    {"JOHN SMITH", "LYON", "-2.5"},
    {"KIM", "", "7"},
};

// Puts the fields (of width 10) and the records into the store.
inline void fill_store(Store& store, const Values& definitions, const std::vector<Values>& records) {
    store.field_name_width = 10;
    store.field_count = static_cast<int>(definitions.size());
    for (std::size_t j = 0; j < definitions.size(); ++j) store.field_definitions[j + 1] = definitions[j];
    store.record_count = static_cast<int>(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        store.records[i + 1].clear();
        for (const std::string& value : records[i]) store.records[i + 1] += value + "~";
    }
}

}  // namespace tallybox::testing
