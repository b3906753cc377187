/*
 * Types the dialogue that defines a new file's structure into a scripted session, then checks the
 * screen it leaves and the title, field count and field slots it stores. Tests start from
 * define(), which answers the menu and the title question; the field lines typed next fill the
 * slots in order from 1. A field list ends at a slot whose text begins with STOP, or when it is
 * full.
 */
#include <gtest/gtest.h>

#include "support/scripted_session.h"

namespace tallybox::testing {
namespace {

// Types the title just as given and presses Enter, so a title the dialogue refuses leaves the
// session still at the title question.
ScriptedSession define(std::string_view title) {
    ScriptedSession s;
    s.type("1").type(title).type("\r");
    return s;
}

TEST(StructureDefinition, AsksTitleThenFieldsWithInstructions) {
    auto s = define("MY FRIENDS");
    s.type("NAME,A\r");
    EXPECT_EQ(s.screen_lines(1, 7),
              lines({"Enter TITLE OF FILE? MY FRIENDS",
                     "DEFINE FILE STRUCTURE; ENTER FIELD NAME, TYPE  (A) OR (N)",
                     " A - ALPHA-NUMERIC; N - NUMERIC ONLY FIELD.",
                     "    FOR EXAMPLE:    ADDRESS,A    or    COST,N", "PRESS <F10> WHEN YOU ARE FINISHED.",
                     " 1. ? NAME,A", " 2. ?"}))
        << s.screen_dump();
    // The definition is still open here: title and name width are already stored while field 2 is
    // being asked for. Slot 0 holds a filler, so field n stands in slot n.
    EXPECT_EQ(s.store().file_title, "MY FRIENDS");
    EXPECT_EQ(s.store().field_name_width, 10);
    EXPECT_EQ(s.store().field_definitions[0], "EMPTY");
}

TEST(StructureDefinition, ThreeFieldsThenF10) {
    auto s = define("CLUB");
    // Names are padded or cut to 10 characters, so TELEPHONENUMBER is stored as TELEPHONEN and X
    // gets nine blanks before its comma.
    s.type("NAME,A\r").type("TELEPHONENUMBER,A\r").type("X,N\r").key(F10);
    EXPECT_EQ(s.screen_lines(1, 8), lines({"STRUCTURE DEFINITION COMPLETE", "FIELDS ARE", "",
                                           " 1  : NAME      ,A", " 2  : TELEPHONEN,A", " 3  : X         ,N", "",
                                           "(COMMAND):"}))
        << s.screen_dump();
    const Store& store = s.store();
    EXPECT_EQ(store.field_count, 3);
    EXPECT_EQ(store.field_definitions[3], "X         ,N");
    EXPECT_EQ(store.field_definitions[4], "STOP0");
    EXPECT_EQ(store.record_count, 0);
}

TEST(StructureDefinition, F10AtOnceGivesNoFields) {
    auto s = define("EMPTY FILE");
    s.key(F10);
    EXPECT_EQ(s.screen_lines(1, 5), lines({"STRUCTURE DEFINITION COMPLETE", "FIELDS ARE", "", "", "(COMMAND):"}));
    EXPECT_EQ(s.store().field_count, 0);
    EXPECT_EQ(s.store().field_definitions[1], "STOP0");
}

// No F10 is typed: the 21st field itself completes the definition. The list is then full, and slot
// 22 stays empty instead of taking a STOP0 mark.
TEST(StructureDefinition, TwentyOneFieldsEndWithoutAsking) {
    auto s = define("BIG");
    for (int i = 1; i <= 21; ++i) s.type("F" + std::to_string(i) + ",A\r");
    // The list and the prompt take 26 lines: the first two have scrolled away.
    EXPECT_EQ(s.screen_line(2), " 1  : F1        ,A") << s.screen_dump();
    EXPECT_EQ(s.screen_line(22), " 21  : F21       ,A");
    EXPECT_EQ(s.screen_lines(23, 25), lines({"", "(COMMAND):", ""}));
    EXPECT_EQ(s.store().field_count, 21);
    EXPECT_EQ(s.store().field_definitions[22], "");
}

TEST(StructureDefinition, IllegalTypeAsksTheSameSlotWithoutItsNumber) {
    auto s = define("T");
    // The type must be a capital letter, so "a" is refused. F10 after a bare name completes the
    // line as "NAME," and that is refused too, with one beep each.
    s.type("NAME,a\r").type("NAME").key(F10);  // a name, then F10: an empty type
    s.type("NAME,A\r");
    EXPECT_EQ(s.screen_lines(6, 12), lines({" 1. ? NAME,a", "ILLEGAL TYPE ENTRY; TRY AGAIN", "? NAME,",
                                            "ILLEGAL TYPE ENTRY; TRY AGAIN", "? NAME,A", " 2. ?", ""}))
        << s.screen_dump();
    EXPECT_EQ(s.beeps(), 2);
    EXPECT_EQ(s.store().field_definitions[1], "NAME      ,A");
}

// An empty line and one of three items both fail the split into name and type, so slot 1 is still
// being asked for.
TEST(StructureDefinition, LinesThatAreNotTwoItemsAreAskedAgain) {
    auto s = define("T");
    s.type("\r").type("A,B,C\r");
    EXPECT_EQ(s.screen_lines(6, 10),
              lines({" 1. ?", "?Redo from start", "? A,B,C", "?Redo from start", "?"}))
        << s.screen_dump();
}

// An empty name ends the list whatever type follows it, and its slot gets the STOP0 mark.
TEST(StructureDefinition, CommaWithAnyTypeEndsTheDefinition) {
    auto s = define("T");
    s.type("NAME,A\r").type(",N\r");
    EXPECT_EQ(s.store().field_count, 1);
    EXPECT_EQ(s.store().field_definitions[2], "STOP0");
}

// The dialogue goes on after STOPOVER and stores COST in slot 3, but the count and the list stop
// before the first slot that begins with STOP.
TEST(StructureDefinition, NameBeginningWithStopEndsTheFieldList) {
    auto s = define("TRIPS");
    s.type("CITY,A\r").type("STOPOVER,A\r").type("COST,N\r").key(F10);
    EXPECT_EQ(s.screen_lines(4, 6), lines({" 1  : CITY      ,A", "", "(COMMAND):"})) << s.screen_dump();
    EXPECT_EQ(s.store().field_count, 1);
    EXPECT_EQ(s.store().field_definitions[2], "STOPOVER  ,A");
    EXPECT_EQ(s.store().field_definitions[3], "COST      ,N");
}

TEST(StructureDefinition, TitleWithCommaNeedsQuotes) {
    // Without quotes the comma splits the title into two items, so this first answer is refused
    // and the question is asked again. The quotes typed next are not stored.
    auto s = define("SALES, 1987");
    s.type("\"SALES, 1987\"\r");
    EXPECT_EQ(s.screen_lines(1, 3), lines({"Enter TITLE OF FILE? SALES, 1987", "?Redo from start",
                                           "Enter TITLE OF FILE? \"SALES, 1987\""}));
    EXPECT_EQ(s.store().file_title, "SALES, 1987");
}

TEST(StructureDefinition, NameWithSeparatorOrQuoteIsRefused) {
    auto s = define("T");
    // Both names pass the split into two items and are refused by the name check after it, which
    // asks for the same slot again.
    s.type("A~B,A\r").type("A\"B,A\r").type("AB,A\r");
    EXPECT_EQ(s.screen_lines(6, 11),
              lines({" 1. ? A~B,A", "~ AND \" ARE NOT ALLOWED IN A FIELD NAME; TRY AGAIN", "? A\"B,A",
                     "~ AND \" ARE NOT ALLOWED IN A FIELD NAME; TRY AGAIN", "? AB,A", " 2. ?"}))
        << s.screen_dump();
    EXPECT_EQ(s.beeps(), 2);
    EXPECT_EQ(s.store().field_definitions[1], "AB        ,A");
}

TEST(StructureDefinition, QuotedNameWithLeadingBlanksKeepsTheShape) {
    auto s = define("T");
    // Leading blanks are dropped before the name is padded to 10. A quoted name of blanks is not
    // an empty name, so it takes a slot instead of ending the list.
    s.type("\"  AGE\",N\r").type("\"   \",A\r").key(F10);
    EXPECT_EQ(s.store().field_definitions[1], "AGE       ,N");
    EXPECT_EQ(s.store().field_definitions[2], "          ,A") << "a name of blanks only keeps the width";
}

TEST(StructureDefinition, FunctionKeysAfterwards) {
    auto s = define("T");
    // With no fields the prompt stands on row 5; text from either key would show after it. The
    // lone Enter is then an empty command, which is refused.
    s.key(F10).key(F1).key(F10).type("\r");
    // F1 and F2 are emptied, and the command loop empties F10: nothing is typed.
    EXPECT_EQ(s.screen_line(5), "(COMMAND):") << s.screen_dump();
    EXPECT_EQ(s.screen_line(6), "ILLEGAL COMMAND; Enter again. Use \"?\" for help.");
    EXPECT_EQ(s.warnings(), 2);
}

}  // namespace
}  // namespace tallybox::testing
