#include "platform/key_sequences.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tallybox {
namespace {

// Curses cannot tell a sequence from a longer one that starts with it (it
// would wait for the rest, or never see the longer one), and a sequence
// given twice would mean whichever came last.
TEST(KeySequences, NoSequenceIsTheStartOfAnotherOrGivenTwice) {
    auto sequences = common_key_sequences();
    for (const KeySequence& a : sequences) {
        EXPECT_EQ(a.bytes[0], '\033') << a.bytes + 1;
        for (const KeySequence& b : sequences) {
            if (&a == &b) continue;
            EXPECT_FALSE(std::string_view(b.bytes).starts_with(a.bytes)) << "\\e" << (a.bytes + 1) << " and \\e" << (b.bytes + 1);
        }
    }
}

}  // namespace
}  // namespace tallybox
