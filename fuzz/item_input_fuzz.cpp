// Arbitrary lines for item input of one to three text or integer items:
// scanned directly, and typed at the keyboard's item input.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "console/item_input.h"
#include "fuzz_check.h"
#include "support/test_console.h"

using namespace tallybox;
using namespace tallybox::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<ItemType> types(in.ConsumeIntegralInRange<std::size_t>(1, 3));
    for (ItemType& type : types) type = in.ConsumeBool() ? ItemType::Integer : ItemType::Text;
    const std::string line = in.ConsumeRemainingBytesAsString();

    ItemScan scan = scan_items(line, types);
    if (auto* values = std::get_if<std::vector<ItemValue>>(&scan)) {
        fuzz::require(values->size() == types.size(), "one value per item");
        for (std::size_t i = 0; i < types.size(); ++i) {
            bool integer = std::holds_alternative<std::int16_t>((*values)[i]);
            fuzz::require(integer == (types[i] == ItemType::Integer), "each value of its item's type");
            if (!integer) fuzz::require(std::get<std::string>((*values)[i]).size() <= line.size(), "no longer than the line");
        }
    }

    // The same line typed (the editor takes printable characters only),
    // then Enter; a refused line is asked again and the keys run out.
    std::vector<Key> keys;
    for (unsigned char ch : line)
        if (ch >= ' ') keys.push_back(Key::character(ch));
    keys.push_back(Key::character(kEnter));
    TestConsole console(keys);
    try {
        auto values = console.kb().item_input("Q", types);
        fuzz::require(values.size() == types.size(), "one value per item from the keyboard");
    } catch (const KeysExhausted&) {
    }
    return 0;
}
