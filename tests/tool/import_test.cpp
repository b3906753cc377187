/*
 * Tests the import command, which turns a CSV file into a data file. Accepted input is judged by
 * the exact bytes written, by the reader that check relies on, by exporting it again and by a
 * scripted session that loads it. Refused input must give its status and message and leave no new
 * file behind. Most tests are tables of cases, where each case either gets a folder of its own or
 * shares one that is expected to stay without the new file.
 */
#include "tool/import.h"

#include <gtest/gtest.h>

#include "support/scripted_session.h"
#include "storage/data_file_reading.h"
#include "tool/check.h"
#include "tool_run.h"

namespace tallybox::testing {
namespace {

// Everything after line 1, which names the file it was saved as.
std::string after_line_one(const std::string& bytes) { return bytes.substr(bytes.find("\r\n") + 2); }

TEST(Import, TheProgramsSaveExportedAndImportedGivesTheSameFile) {
    // The session types the records in as a user would, so the file to match comes from the
    // program's own SAVE. The values cover a comma, bytes above 127, an empty value and a long
    // record: 200 + 1 + 2 + 40 characters and 4 separators make 247, within the limit of 255.
    auto s = ScriptedSession::new_file("MY FRIENDS", {"NAME,A", "CITY,A", "AGE,N", "TELEPHONENUMBER,A"});
    s.add({{"SMITH, JOHN", "BOSTON", "42", "555-1234"},
           {"M\x81LLER", "", "-3.5", "\xE1"},
           {std::string(200, 'x'), "y", ".5", std::string(40, 'z')}});
    s.type("SAVE\r").type("FRIENDS\r");
    const std::string saved = s.files().files.at("FRIENDS.TBX");

    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", saved);
    ToolResult csv = folder.run({"export", "FRIENDS.TBX"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    folder.dir.put("friends.csv", csv.out);
    // CSV has no place for field types or a title, so both must be given again for the copy to
    // match.
    ToolResult r = folder.run({"import", "friends.csv", "-o", "COPY.TBX", "--types", "A,A,N,A", "--title", "MY FRIENDS"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string copy = folder.dir.get("COPY.TBX");
    EXPECT_EQ(copy.substr(0, copy.find("\r\n")), "COPY.TBX,MY FRIENDS");
    EXPECT_EQ(after_line_one(copy), after_line_one(saved));
    EXPECT_EQ(folder.run({"check", "COPY.TBX"}).status, 0);
}

TEST(Import, BuildsAFileTheProgramLoads) {
    ToolFolder folder;
    folder.dir.put("in.csv",
                   "\xEF\xBB\xBFName,\"Long field name, with comma\",Price\n"
                   "caf\xC3\xA9,\"two\r\nlines\",1.50\n"
                   ",,-2\n");
    ToolResult r = folder.run({"import", "in.csv", "-o", "SHOP", "--types=A,A,N"});
    ASSERT_EQ(r.status, 1) << "a line end inside a value cannot be held";
    EXPECT_NE(r.err.find("in.csv:2: the value of field 2 holds a line end"), std::string::npos) << r.err;
    // The name SHOP was given without an extension; the tool would have written SHOP.TBX.
    EXPECT_FALSE(folder.dir.exists("SHOP.TBX"));

    // Six double quotes are one quoted value made of two quote characters. This is valid CSV, but
    // a data file encloses each record in double quotes and cannot hold them inside.
    folder.dir.put("in.csv",
                   "\xEF\xBB\xBFName,\"Long field name, with comma\",Price\r\n"
                   "caf\xC3\xA9,\"\"\"\"\"\",1.50\r\n");
    r = folder.run({"import", "in.csv", "-o", "SHOP", "--types=A,A,N"});
    ASSERT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("in.csv:2: the value of field 2 holds ~ or a double quote"), std::string::npos) << r.err;

    folder.dir.put("in.csv",
                   "\xEF\xBB\xBFName,\"Long field name, with comma\",Price\r\n"
                   "caf\xC3\xA9,\"a, b\",1.50\r\n"
                   ",,-2\r\n");
    r = folder.run({"import", "in.csv", "-o", "SHOP", "--types=A,A,N"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = folder.dir.get("SHOP.TBX");
    EXPECT_EQ(bytes,
              "SHOP.TBX,SHOP\r\n 2  3  27 \r\n"
              "\"Name                       ,A~Long field name, with comma,A~Price                      ,N~\"\r\n"
              "\"caf\x82~a, b~1.50~\"\r\n\"~~-2~\"\r\n\x1a");
    EXPECT_TRUE(read_data_file(bytes).problems.empty());
    // The last proof is the program itself: the session loads SHOP, and its store must hold the
    // record with the separators still in it.
    ScriptedSession load;
    load.file("SHOP.TBX", bytes).type("2").type("SHOP\r");
    EXPECT_EQ(load.store().record_count, 2);
    EXPECT_EQ(load.store().records[1], "caf\x82~a, b~1.50~");
    EXPECT_EQ(load.store().field_name_width, 27);
}

// The new file's name is the system's; line 1 names it in the code page,
// as SAVE would.
TEST(Import, NamesTheFileInLineOneInTheCodePage) {
    ToolFolder folder;
    folder.dir.put("in.csv", "NAME\nSMITH\n");
    ToolResult r = folder.run({"import", "in.csv", "-o", "\xC3\xBC" "ber"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(folder.dir.get("\xC3\xBC" "ber.TBX").substr(0, 15), "\x81" "ber.TBX,\x81" "ber\r\n");
}

TEST(Import, RefusesWhatADataFileCannotHoldWithTheLineAndWritesNothing) {
    std::string columns22, row22;
    for (int j = 0; j < 22; ++j) columns22 += std::string(j ? "," : "") + "C" + std::to_string(j);
    std::string many = "N\n";
    for (int i = 0; i < 302; ++i) many += "x\n";
    struct Case {
        std::string csv;
        std::string types;
        std::string err;
        // The default lets the cases above leave the title out; only the last one sets it.
        std::string title = {};
    };
    // The record limit counts the separators: 200 + 54 characters and 2 separators make 256, one
    // too many. Control characters are judged after conversion, so U+25D9, which code page 437 has
    // at byte 0A, is refused as a line end. With two columns a blank line is a row of one value
    // and is refused. An N column takes no empty value, no abc and no leading space before its
    // number.
    const Case cases[] = {
        {columns22 + "\n", "", "in.csv:1: 22 columns, a data file holds at most 21 fields"},
        {many, "", "in.csv:303: more than 301 records"},
        {"A,B\n" + std::string(200, 'x') + "," + std::string(54, 'y') + "\n", "", "in.csv:2: the record is longer than 255"},
        {"A\nok\nx~y\n", "", "in.csv:3: the value of field 1 holds ~ or a double quote"},
        {"A,B~\n", "", "in.csv:1: field name 2 holds ~ or a double quote"},
        {"A\n\"say \"\"hi\"\"\"\n", "", "in.csv:2: the value of field 1 holds ~ or a double quote"},
        {"A\n5 \xE2\x82\xAC\n", "", "in.csv:2: the value of field 1: U+20AC \u20AC is not in code page 437"},
        {"A\n\xC3\n", "", "in.csv:2: the value of field 1: invalid UTF-8 at byte 1"},
        {"A\nx\x1Ay\n", "", "in.csv:2: the value of field 1 holds a line end or a control character"},
        {"A\nx\ty\n", "", "in.csv:2: the value of field 1 holds a line end or a control character"},
        {"A\x7F\nx\n", "", "in.csv:1: field name 1 holds a line end or a control character"},
        {"A\n\"x\ny\"\n", "", "in.csv:2: the value of field 1 holds a line end or a control character"},
        {"A\nx\xE2\x97\x99y\n", "", "in.csv:2: the value of field 1 holds a line end or a control character"},
        {"A,N\nx,12\n\ny,abc\n", "A,N", "in.csv:3: the row holds 1 value, the header row names 2 fields"},
        {"A,N\nx,12\ny,abc\n", "A,N", "in.csv:3: the value of field 2 is not numeric"},
        {"A,N\nx,\n", "A,N", "in.csv:2: the value of field 2 is not numeric"},
        {"A,N\nx, 5\n", "A,N", "in.csv:2: the value of field 2 is not numeric"},
        {"A\n\"open\n", "", "in.csv:2: double quote opened here is never closed"},
        {"A\nx\"y\n", "", "in.csv:2: double quote inside a field that does not begin with one"},
        {"A\n\"x\"y\n", "", "in.csv:2: text after the closing double quote"},
        {"", "", "in.csv:1: no header row"},
        {"A\n" + std::string(256, 'n') + "\n", "", "in.csv:2: the record is longer than 255"},
        {std::string(256, 'n') + "\n", "", "in.csv:1: a field name of 256 characters, at most 255 fit"},
        {"A\nx\n", "", "tbxtool import: a title of 256 characters, at most 255 fit", std::string(256, 't')},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a file written by one case cannot hide or cause a
        // failure in the next.
        ToolFolder folder;
        folder.dir.put("in.csv", c.csv);
        tool::Words words{"import", "in.csv", "-o", "NEW.TBX"};
        // Empty types or an empty title mean that the option is not given at all, not that it is
        // given empty.
        if (!c.types.empty()) words.insert(words.end(), {"--types", c.types});
        if (!c.title.empty()) words.insert(words.end(), {"--title", c.title});
        ToolResult r = folder.run(words);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << "expected " << c.err << "\ngot " << r.err;
        EXPECT_FALSE(folder.dir.exists("NEW.TBX")) << c.err;
    }
}

// The accepted side of the limits in the test above: exactly 301 records, and 200 + 53 characters
// with 2 separators, which make 255. An N column takes ,5 and 9 lives, although export would not
// treat either as a plain decimal.
TEST(Import, TakesWhatAddTakesForANumberAndTheLimitsExactly) {
    std::string full = "A\n";
    for (int i = 0; i < 301; ++i) full += std::to_string(i) + "\n";
    const std::string cases[] = {
        "A,N\nx,12\ny,-1\nz,.5\nw,\",5\"\nv,9 lives\n",
        full,
        "A,B\n" + std::string(200, 'x') + "," + std::string(53, 'y') + "\n",  // 255 with the separators
        "A\n\n\n",  // a blank line is an empty value
    };
    for (const std::string& csv : cases) {
        ToolFolder folder;
        folder.dir.put("in.csv", csv);
        // The number of types must equal the number of columns, so the types are picked by how the
        // header begins.
        bool two = csv.starts_with("A,N");
        ToolResult r = folder.run({"import", "in.csv", "-o", "NEW.TBX", "--types", two ? "A,N" : csv.starts_with("A,B") ? "A,A" : "A"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(read_data_file(folder.dir.get("NEW.TBX")).problems.empty()) << csv.substr(0, 30);
    }
}

// The header line tells the separator: a comma where it holds one outside
// double quotes, else its first semicolon or tab; --separator names it.
TEST(Import, TakesTheSeparatorFromTheHeaderLineOrFromSeparator) {
    struct Case {
        std::string csv;
        tool::Words more;
        std::string exported;  // the new file as CSV
        std::string err;
    };
    // The tool says so when it picks a separator other than the comma by itself. The cases compare
    // the whole error output, so a comma or a separator named by option must produce no message.
    const std::string semicolons = "tbxtool import: in.csv: values separated by semicolons, as in its header line\n";
    // Commas decide first: Name,City;Zip splits at the comma and keeps City;Zip whole. A comma
    // inside quotes does not count, so "Name, first";City splits at the semicolon. In the header
    // with a tab and then a semicolon the tab comes first and wins. Only the header is looked at,
    // so a single column Name keeps A;B as one value.
    const Case cases[] = {
        {"Name;City\r\nM\xC3\xBCller;Wien, Ost\r\n", {}, "Name,City\r\nM\u00FCller,\"Wien, Ost\"\r\n", semicolons},
        {"\xEF\xBB\xBFName;City\n\"A;B\";\"C D\"\n", {}, "Name,City\r\nA;B,C D\r\n", semicolons},
        {"\"Name, first\";City\nA;B\n", {}, "\"Name, first\",City\r\nA,B\r\n", semicolons},
        {"Name\tTown;City\nA\tB;C\n", {}, "Name,Town;City\r\nA,B;C\r\n",
         "tbxtool import: in.csv: values separated by tabs, as in its header line\n"},
        {"Name,City;Zip\nA,B;C\n", {}, "Name,City;Zip\r\nA,B;C\r\n", ""},
        {"Name\nA;B\n", {}, "Name\r\nA;B\r\n", ""},
        {"Name;City\nA;B\n", {"--separator", ";"}, "Name,City\r\nA,B\r\n", ""},
        {"Name|City\nA|B\n", {"--separator=|"}, "Name,City\r\nA,B\r\n", ""},
        {"Name\tCity\nA\tB\n", {"--separator", "tab"}, "Name,City\r\nA,B\r\n", ""},
    };
    for (const Case& c : cases) {
        ToolFolder folder;
        folder.dir.put("in.csv", c.csv);
        tool::Words words{"import", "in.csv", "-o", "NEW.TBX"};
        words.insert(words.end(), c.more.begin(), c.more.end());
        ToolResult r = folder.run(words);
        EXPECT_EQ(r.status, 0) << c.csv << r.err;
        EXPECT_EQ(r.err, c.err) << c.csv;
        // Reading the new file through export shows both where the values were split and that the
        // file is valid.
        EXPECT_EQ(folder.run({"export", "NEW.TBX"}).out, c.exported) << c.csv;
    }
    // A comma named for a file of semicolons: the tab of a field name is
    // refused, and nothing is said of the separator.
    ToolFolder folder;
    folder.dir.put("in.csv", "Name\tCity\nA\tB\n");
    ToolResult r = folder.run({"import", "in.csv", "-o", "NEW.TBX", "--separator", ","});
    EXPECT_EQ(r.status, 1);
    // Position 0 means the error output begins with this message, so no remark about separators
    // came before it.
    EXPECT_EQ(r.err.find("in.csv:1: field name 1 holds a line end or a control character"), 0u) << r.err;
}

// Without --force the old bytes must be untouched, not merely the status wrong.
TEST(Import, NeverReplacesAFileWithoutForce) {
    ToolFolder folder;
    folder.dir.put("in.csv", "A\nx\n");
    folder.dir.put("OLD.TBX", "precious");
    ToolResult r = folder.run({"import", "in.csv", "-o", "OLD.TBX"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tbxtool: OLD.TBX: File exists (give --force to replace it)\n");
    EXPECT_EQ(folder.dir.get("OLD.TBX"), "precious");
    r = folder.run({"import", "in.csv", "-o", "OLD.TBX", "--force", "--title", "\u00BDPRICE, SALE"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(folder.dir.get("OLD.TBX"), "OLD.TBX,\"\xABPRICE, SALE\"\r\n 1  1  10 \r\n\"A         ,A~\"\r\n\"x~\"\r\n\x1a");
}

TEST(Import, WrongWordsAreRefusedBeforeAnythingIsRead) {
    ToolFolder folder;
    folder.dir.put("in.csv", "A,B\nx,y\n");
    struct Case {
        tool::Words words;
        int status;
        std::string err;
    };
    // Where ;; is given, the CSV file does not exist either, yet the message is about the
    // separator: options are judged before the file is opened. A separator has to be a single
    // byte, so the section sign, two bytes in UTF-8, is refused, and so is the double quote, which
    // already has a meaning in CSV.
    const Case cases[] = {
        {{"import", "in.csv"}, 2, "name the new data file with -o NEW.TBX"},
        {{"import", "-o", "N.TBX"}, 2, "name exactly one CSV file"},
        {{"import", "in.csv", "-o", "N.TBX", "--types", "A"}, 2, "--types names 1 type for 2 columns"},
        {{"import", "in.csv", "-o", "N.TBX", "--types", "A,n"}, 2, "--types takes A or N for each column, not \"n\""},
        {{"import", "none.csv", "-o", "N.TBX", "--separator", ";;"}, 2,
         "tbxtool import: --separator takes one character, such as ; or tab, not \";;\"; see tbxtool import --help"},
        {{"import", "in.csv", "-o", "N.TBX", "--separator", "\""}, 2, "--separator takes one character"},
        {{"import", "in.csv", "-o", "N.TBX", "--separator", "\xC2\xA7"}, 2, "--separator takes one character"},
        {{"import", "none.csv", "-o", "N.TBX"}, 2, "tbxtool: none.csv: No such file or directory"},
        {{"import", "in.csv", "-o", "N\".TBX"}, 1, "a double quote in the file name cannot be read back"},
        {{"import", "in.csv", "-o", "N.TBX", "--title", "SAY \"HI\""}, 1, "the title holds ~ or a double quote"},
        {{"import", "in.csv", "-o", "NODIR/N.TBX"}, 2, "tbxtool: NODIR/N.TBX: No such file or directory: the folder NODIR does not exist"},
    };
    for (const Case& c : cases) {
        ToolResult r = folder.run(c.words);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << "expected " << c.err << "\ngot " << r.err;
    }
    // The cases share one folder, so this one check after the loop shows that none of them wrote
    // the file.
    EXPECT_FALSE(folder.dir.exists("N.TBX"));
}

}  // namespace
}  // namespace tallybox::testing
