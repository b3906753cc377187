/*
 * Walks a line once with a single position p, reading one item per requested type and checking the
 * comma or line end after it. The first refusal ends the scan, and the values read so far are
 * dropped.
 */
#include "console/item_input.h"

#include <cmath>

#include "console/number_reading.h"

namespace tallybox {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

ItemScan scan_items(std::string_view line, const std::vector<ItemType>& types) {
    std::vector<ItemValue> values;
    std::size_t p = 0;
    auto skip_blanks = [&] {
        while (p < line.size() && blank(line[p])) ++p;
    };
    for (std::size_t i = 0; i < types.size(); ++i) {
        skip_blanks();
        if (types[i] == ItemType::Text) {
            if (p < line.size() && line[p] == '"') {
                std::size_t close = line.find('"', p + 1);
                // Without a closing quote the text runs to the end of the line, commas included.
                if (close == std::string_view::npos) close = line.size();
                values.emplace_back(std::string(line.substr(p + 1, close - p - 1)));
                p = close < line.size() ? close + 1 : close;
            } else {
                std::size_t end = line.find(',', p);
                if (end == std::string_view::npos) end = line.size();
                std::string value(line.substr(p, end - p));
                // For an item of spaces only, find_last_not_of gives npos, and npos + 1 wraps to
                // 0, so the whole value is erased.
                value.erase(value.find_last_not_of(' ') + 1);
                values.emplace_back(std::move(value));
                p = end;
            }
        } else {
            NumberScan scan = scan_number(line.substr(p));
            if (scan.overflow) return ItemRefusal::Overflow;
            double rounded = std::round(scan.value);
            // The range is tested after rounding and before the cast, which is undefined for
            // values that do not fit: 32767.4 becomes 32767, while 32767.5 rounds to 32768 and is
            // refused.
            if (rounded < -32768 || rounded > 32767) return ItemRefusal::Overflow;
            values.emplace_back(static_cast<std::int16_t>(rounded));
            p += scan.used;
        }
        skip_blanks();
        if (i + 1 < types.size()) {
            if (p >= line.size() || line[p] != ',') return ItemRefusal::Redo;
            ++p;
        } else if (p != line.size()) {
            return ItemRefusal::Redo;
        }
    }
    return values;
}

}  // namespace tallybox
