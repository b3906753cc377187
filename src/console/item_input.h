#pragma once
// The scanning rules of item input: a typed line split into comma-separated
// items, each read as text or as a 16-bit integer.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tallybox {

enum class ItemType { Text, Integer };

using ItemValue = std::variant<std::string, std::int16_t>;

// Why a line was refused: "?Redo from start" alone, or "Overflow" first.
enum class ItemRefusal { Redo, Overflow };

// The values of an accepted line, or the refusal.
using ItemScan = std::variant<std::vector<ItemValue>, ItemRefusal>;

ItemScan scan_items(std::string_view line, const std::vector<ItemType>& types);

}  // namespace tallybox
