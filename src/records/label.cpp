/*
 * Builds a label from the field-value table as the last split left it.
 */
#include "records/label.h"

#include <algorithm>

#include "records/store.h"

namespace tallybox {

Label label_of(const Store& store, int n) {
    Label label(static_cast<std::size_t>(std::max(n, 0)));
    for (int k = 0; k < std::min(n, store.field_count); ++k)
        label[static_cast<std::size_t>(k)] = store.field_values[static_cast<std::size_t>(k + 1)];
    return label;
}

}  // namespace tallybox
