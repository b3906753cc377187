/*
 * Checks the csv, tsv and json exports at two levels. The first tests build a data file in memory,
 * read it back with the real reader and hand the resulting table to the text functions. The
 * ExportRun tests run the whole command on files in a test folder and compare status, standard
 * output and messages. The last of them also runs check on the same files, because both commands
 * must judge a file alike.
 */
#include "tool/export.h"

#include <gtest/gtest.h>

#include "json_reader.h"
#include "storage/data_file.h"
#include "storage/data_file_reading.h"
#include "tool/csv.h"
#include "tool_run.h"

namespace tallybox::testing {
namespace {

// A data file of the given fields (name, type) and records.
std::string data_file(const std::vector<std::pair<std::string, char>>& fields, const std::vector<std::string>& records,
                      int width = 10) {
    // Fields and records are stored from index 1, hence the j + 1 and i + 1 below. Records are
    // given raw, with one ~ after each value.
    Store s;
    s.file_title = "T";
    s.field_name_width = width;
    s.field_count = static_cast<int>(fields.size());
    for (std::size_t j = 0; j < fields.size(); ++j) {
        std::string d = fields[j].first;
        // Names are padded with spaces to the common width: at width 10, AGE gets seven spaces
        // before its comma and type. A name longer than the width would be cut.
        d.resize(static_cast<std::size_t>(width), ' ');
        s.field_definitions[j + 1] = d + "," + fields[j].second;
    }
    s.record_count = static_cast<int>(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) s.records[i + 1] = records[i];
    return data_file_bytes(s, "T.TBX");
}

// Goes through the reader instead of building a table by hand, so the exporters get what they
// would get from a file on disk. A file the reader finds a problem in fails the test here.
tool::Table table(const std::string& bytes) {
    DataFileReading r = read_data_file(bytes);
    EXPECT_EQ(r.problem, "");
    return tool::table_of(std::move(r.store), r.stored_name);
}

// A comma, a double quote, LF or CR forces quotes, and an inner quote is doubled, so a lone quote
// becomes four. Outer spaces and semicolons do not.
TEST(ExportCsv, QuotesOnlyWhatNeedsIt) {
    struct Case {
        std::string text, field;
    };
    const Case cases[] = {
        {"SMITH", "SMITH"},
        {"", ""},
        {" PADDED ", " PADDED "},
        {"SMITH, JOHN", "\"SMITH, JOHN\""},
        {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
        {"\"", "\"\"\"\""},
        {"TWO\nLINES", "\"TWO\nLINES\""},
        {"CR\r", "\"CR\r\""},
        {"SEMI;COLON", "SEMI;COLON"},
    };
    for (const Case& c : cases) EXPECT_EQ(tool::csv_field(c.text), c.field) << c.text;
}

// The bytes are code page 437: 81, E1, B0 and 01 become U+00FC, U+00DF, U+2591 and U+263A. The
// record " ~~ ~" holds a space, an empty value and a space, and the spaces must survive although
// the padding of field names is removed.
TEST(ExportCsv, HeaderOfUnpaddedNamesThenRecordsInOrderInUtf8) {
    std::string file = data_file({{"NAME", 'A'}, {"CITY", 'A'}, {"AGE", 'N'}},
                                 {"SMITH, JOHN~M\x81NCHEN~42~", " ~~ ~", "\xE1\xB0~\x01~-1.5~"});
    EXPECT_EQ(tool::csv_text(table(file)),
              "NAME,CITY,AGE\r\n"
              "\"SMITH, JOHN\",M\u00FCNCHEN,42\r\n"
              " ,, \r\n"
              "\u00DF\u2591,\u263A,-1.5\r\n");
    // The tab format ends lines with LF alone, and the comma in SMITH, JOHN needs no quotes there.
    EXPECT_EQ(tool::tsv_text(table(file)),
              "NAME\tCITY\tAGE\n"
              "SMITH, JOHN\tM\u00FCNCHEN\t42\n"
              " \t\t \n"
              "\u00DF\u2591\t\u263A\t-1.5\n");
    // Without fields the header is still written, as an empty line.
    EXPECT_EQ(tool::csv_text(table(data_file({}, {}))), "\r\n");
}

// The reader returns the header as an ordinary row, so two records give three rows. The field name
// C,D and the value 1,2 come back whole only if the writer quotes them.
TEST(ExportCsv, ReadsBackAsTheSameRowsThroughTheCsvReader) {
    std::string file = data_file({{"A B", 'A'}, {"C,D", 'A'}}, {"1,2~ ~", "x~ y ~"});
    auto rows = std::get<std::vector<tool::CsvRow>>(tool::parse_csv(tool::csv_text(table(file))));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"A B", "C,D"}));
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"1,2", " "}));
    EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"x", " y "}));
}

// This rule decides whether a column counts as numeric in JSON and SQLite. It is narrower than
// what the program takes for a number: .5, 1E3 and &H1F are refused here, as is 04101, whose
// leading zero would be lost in a number.
TEST(ExportNumbers, AnOptionalMinusDigitsWithoutALeadingZeroAndAPointWithDigits) {
    const std::pair<std::string, bool> cases[] = {
        {"42", true},     {"-7", true},      {"0", true},      {"-0", true},       {"25.50", true},
        {"-3.75", true},  {"0.5", true},     {"100", true},    {"1.0", true},      {"99999999999999999999", true},
        {"04101", false}, {"00", false},     {"-01.5", false}, {".5", false},      {"5.", false},
        {"+5", false},    {" 7", false},     {"7 ", false},    {"1E3", false},     {"1e3", false},
        {"&H1F", false},  {"", false},       {"-", false},     {"1 000", false},   {"1,5", false},
        {"1.2.3", false}, {"nan", false},    {"inf", false},   {"--1", false},     {"-.5", false},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(tool::plain_decimal(text), plain) << '"' << text << '"';
}

// DUES is the one column to come out numeric. CODE is declared A and stays text even for 007,
// while the fifth and sixth fields are declared N but hold values such as &H1F and ,5.
TEST(ExportJson, IsReadByAJsonParserWithTheNumbersOfNumericColumnsAsNumbers) {
    std::string file = data_file({{"NAME", 'A'}, {"DUES", 'N'}, {"CODE", 'A'}, {"NAME", 'A'}, {"", 'N'}, {"AGE", 'N'}},
                                 {"SMITH \\J~25.50~007~S~ 1.5E3 ~42~", "J\x81NES~ ~12~J~&H1F~,5~",
                                  "\\~-3.75~ 1 ~X~1 000~~"});
    const std::string text = tool::json_text(table(file));
    Json json = JsonReader::parse(text);
    const JsonArray& rows = json.array();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> keys;
    // JSON keys have to differ, so the second NAME becomes NAME_2, and the nameless fifth field is
    // called after its position.
    for (const auto& [key, value] : rows[0].object()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"NAME", "DUES", "CODE", "NAME_2", "FIELD5", "AGE"}));

    EXPECT_EQ(rows[0].at("NAME").string(), "SMITH \\J");
    // Searched in the raw text, because a parser gives 25.5 for both 25.50 and 25.5.
    EXPECT_NE(text.find("\"DUES\": 25.50,"), std::string::npos) << "a number keeps its own digits: " << text;
    EXPECT_EQ(rows[0].at("DUES").number(), 25.5);
    EXPECT_TRUE(rows[1].at("DUES").is_null()) << "a blank value of a numeric column is null";
    EXPECT_EQ(rows[2].at("DUES").number(), -3.75);
    EXPECT_EQ(rows[0].at("CODE").string(), "007") << "an alphanumeric field keeps its text";
    EXPECT_EQ(rows[1].at("NAME").string(), "J\u00FCNES");
    // One value that is no plain decimal keeps the whole column text: what
    // ADD takes for a number need not be one.
    EXPECT_EQ(rows[0].at("FIELD5").string(), " 1.5E3 ");
    EXPECT_EQ(rows[0].at("AGE").string(), "42");
    EXPECT_EQ(rows[1].at("AGE").string(), ",5");
    EXPECT_EQ(rows[2].at("AGE").string(), "") << "a blank of a text column stays its text";

    // The choice is made per column, not per value: 04101 turns ZIP into text, so 80202 is quoted
    // as well, while NO in the same rows stays a number.
    std::string zips = tool::json_text(table(data_file({{"ZIP", 'N'}, {"NO", 'N'}}, {"04101~80201~", "80202~7~"})));
    EXPECT_NE(zips.find("\"ZIP\": \"04101\", \"NO\": 80201}"), std::string::npos) << zips;
    EXPECT_NE(zips.find("\"ZIP\": \"80202\", \"NO\": 7}"), std::string::npos) << zips;

    // No records must still give a valid document, an empty array.
    EXPECT_EQ(JsonReader::parse(tool::json_text(table(data_file({{"A", 'A'}}, {})))).array().size(), 0u);
}

// Without --format the output is CSV. The option works before or after the file name, and its
// value may follow a space or an equals sign.
TEST(ExportRun, WritesTheChosenFormatToStandardOutput) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    EXPECT_EQ(folder.run({"export", "FRIENDS.TBX"}).out, "NAME,AGE\r\nSMITH,42\r\nJONES,37\r\n");
    EXPECT_EQ(folder.run({"export", "FRIENDS.TBX", "--format", "tsv"}).out, "NAME\tAGE\nSMITH\t42\nJONES\t37\n");
    ToolResult json = folder.run({"export", "--format=json", "FRIENDS.TBX"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(JsonReader::parse(json.out).array()[1].at("AGE").number(), 37);
}

// Status 1 means the file was read but its content refused; status 2 means wrong words or a file
// that cannot be opened. Standard output stays empty in either case, so a caller who redirects it
// gets no partial export.
TEST(ExportRun, RefusesWhatItCannotUse) {
    ToolFolder folder;
    folder.dir.put("FRIENDS.TBX", kFriendsFile);
    folder.dir.put("BROKEN.TBX", "F.TBX,T\r\n 0  3  10 \r\n\"A         ,A~\"\r\n\x1a");
    struct Case {
        tool::Words words;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"export", "BROKEN.TBX"}, 1, "BROKEN.TBX:3: the line holds 1 field definition, the file header says 3"},
        {{"export", "MISSING.TBX"}, 2, "tbxtool: MISSING.TBX: No such file or directory"},
        {{"export"}, 2, "name exactly one data file"},
        {{"export", "FRIENDS.TBX", "--format", "xml"}, 2, "unknown format xml"},
        {{"export", "FRIENDS.TBX", "--format"}, 2, "option --format needs a value"},
        {{"export", "FRIENDS.TBX", "--colour"}, 2, "unknown option --colour"},
        {{"export", "FRIENDS.TBX", "--format", "sqlite"}, 2, "the sqlite format needs -o OUT.db"},
        {{"export", "FRIENDS.TBX", "-o", "X.db"}, 2, "-o is for the sqlite format only"},
    };
    for (const Case& c : cases) {
        ToolResult r = folder.run(c.words);
        EXPECT_EQ(r.status, c.status) << c.err;
        // Only a part of the message is compared, so text around it may change without breaking
        // the test.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Export judges a file as check does: what LOAD still reads is exported
// after check's warning, what check refuses is refused.
TEST(ExportRun, WarnsAndExportsWhatCheckWarnsOfAndRefusesWhatCheckRefuses) {
    ToolFolder folder;
    const std::string head = "F.TBX,T\r\n 1  2  10 \r\n\"A         ,A~B         ,A~\"\r\n";
    struct Case {
        std::string file;
        int status;
        std::string out, err;
    };
    // A wrong record count or a missing separator is only a warning: X~ in a file of two fields
    // exports as X and an empty value. A separator too many, or a double quote inside the record,
    // refuses the whole file, and a second message says that nothing was exported.
    const Case cases[] = {
        {"F.TBX,T\r\n 3  1  10 \r\n\"A         ,A~\"\r\n\"X~\"\r\n\x1a", 0, "A\r\nX\r\n",
         "F.TBX:2: warning: the file header says 3 records, the file holds 1 record line\n"},
        {head + "\"X~\"\r\n\x1a", 0, "A,B\r\nX,\r\n",
         "F.TBX:4: warning: the record holds 1 separator; a record of 2 fields has one ~ after each value\n"},
        {head + "\"X~Y~Z~\"\r\n\x1a", 1, "",
         "F.TBX:4: the record holds 3 separators; a record of 2 fields has one ~ after each value\n"
         "tbxtool export: nothing exported from F.TBX\n"},
        {head + "\"X~Y\"Z~\"\r\n\x1a", 1, "",
         "F.TBX:4: the record line holds a double quote, which ends it early when read\n"
         "tbxtool export: nothing exported from F.TBX\n"},
    };
    for (const Case& c : cases) {
        // Each pass overwrites the same file, and export and check then run on identical bytes.
        folder.dir.put("F.TBX", c.file);
        ToolResult r = folder.run({"export", "F.TBX"});
        EXPECT_EQ(r.status, c.status) << c.file;
        EXPECT_EQ(r.out, c.out) << c.file;
        EXPECT_EQ(r.err, c.err) << c.file;
        ToolResult check = folder.run({"check", "F.TBX"});
        EXPECT_EQ(check.status, c.status) << "check and export agree on " << c.file;
    }
}

}  // namespace
}  // namespace tallybox::testing
