#pragma once
// The output model shared by the screen, the printer and text files: print
// items joined by separators, the item-fit rule, 14-column print zones, tab
// to column n and line ends. A channel only differs in its width and in the
// sink that receives its characters.

#include <cstdint>
#include <string_view>

namespace tallybox {

// Where a channel's characters go.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void put(unsigned char ch) = 0;
    // Characters from 32 up, none of them a line's last: one call for a
    // whole run rather than one a character.
    virtual void put_text(std::string_view text) {
        for (unsigned char ch : text) put(ch);
    }
    // The channel's width has been filled: start the next line.
    virtual void wrap() = 0;
    // A line end of the output model.
    virtual void line_end() = 0;
    // The end of an output statement.
    virtual void end_statement() {}
};

// The separator after a print item: "," moves to the next print zone, ";"
// joins, and the end of the statement ends the line.
enum class Sep { Zone, Join, End };

class Channel {
public:
    static constexpr int kUnlimited = 0;
    static constexpr int kZone = 14;

    Channel(Sink& sink, int width) : sink_(sink), width_(width) {}

    int width() const { return width_; }
    // Characters already written on the current line.
    int column() const { return column_; }
    // For the line editor, which moves the screen cursor itself.
    void set_column(int c) { column_ = c; }

    void text(std::string_view s, Sep sep = Sep::End);
    void number(std::int16_t v, Sep sep = Sep::End);
    void number(double v, Sep sep = Sep::End);
    // Tab to column n (from 1); blanks only, never backwards on a line.
    void tab(int n);
    // Line end, and the end of the statement.
    void end_line();
    // An empty line, or the end of the open one.
    void blank_line() { text("", Sep::End); }
    // Characters written one by one without the item-fit rule (prompts).
    void write_raw(std::string_view s);
    // The end of a statement that was left open by "," or ";".
    void end_statement() { sink_.end_statement(); }

private:
    void put(unsigned char ch);
    void item(std::string_view s, Sep sep);
    void separator(Sep sep);
    void new_line();
    bool limited() const { return width_ != kUnlimited; }

    Sink& sink_;
    int width_;
    int column_ = 0;
};

}  // namespace tallybox
