#include "console/number_reading.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "console/failure.h"

namespace tallybox {

namespace {

bool ignorable(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Walks the text, passing over ignorable characters at every step.
struct Cursor {
    std::string_view text;
    std::size_t pos = 0;

    char peek() {
        while (pos < text.size() && ignorable(text[pos])) ++pos;
        return pos < text.size() ? text[pos] : '\0';
    }
    void take() { ++pos; }
};

constexpr double kSmallest = 2.938735877055719e-39;

double checked(double v, bool& overflow) {
    if (!std::isfinite(v) || std::fabs(v) > kNumberLimit) {
        overflow = true;
        return 0;
    }
    return std::fabs(v) < kSmallest ? 0 : v;
}

NumberScan scan_radix(Cursor& c, int radix) {
    double value = 0;
    for (;;) {
        char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(c.peek())));
        int digit = -1;
        if (ch >= '0' && ch <= '7') digit = ch - '0';
        else if (radix == 16 && ch >= '8' && ch <= '9') digit = ch - '0';
        else if (radix == 16 && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        if (digit < 0) break;
        value = value * radix + digit;
        c.take();
    }
    NumberScan scan;
    scan.value = checked(value, scan.overflow);
    c.peek();
    scan.used = c.pos;
    return scan;
}

// The value of a decimal number, rounded to the nearest double. from_chars
// does what strtod does for such text (a sort compares numbers read afresh
// thousands of times) without its locale and its arbitrary-precision
// set-up; only where the value is out of range is strtod asked for what it
// gives there (infinity, or a tiny value or zero).
double decimal_value(const std::string& number) {
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::strtod(number.c_str(), nullptr);
    return value;
}

// Digits and a point read into a whole number and a count of the digits
// after the point. While the whole number and the power of ten are both
// exact in a double (15 digits are below 2^53; powers up to 10^22), their
// quotient is the correctly rounded value, the same that strtod gives, in
// one division.
struct ExactDecimal {
    static constexpr int kExactDigits = 15;
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

    std::uint64_t whole = 0;
    int digits = 0;  // from the first that is not 0
    int after_point = 0;
    bool exact = true;

    void add_digit(int digit, bool after) {
        whole = whole * 10 + static_cast<std::uint64_t>(digit);
        digits += whole != 0;
        after_point += after;
    }
    bool holds() const {
        return exact && digits <= kExactDigits && after_point < static_cast<int>(std::size(kPowersOfTen));
    }
    double value() const { return static_cast<double>(whole) / kPowersOfTen[after_point]; }
};

}  // namespace

NumberScan scan_number(std::string_view text) {
    Cursor c{text};
    if (c.peek() == '&') {
        c.take();
        char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(c.peek())));
        if (kind == 'H' || kind == 'O') c.take();
        return scan_radix(c, kind == 'H' ? 16 : 8);
    }

    std::string number;  // the accepted characters, in the form strtod reads
    const bool sign = c.peek() == '+' || c.peek() == '-';
    if (sign) {
        if (c.peek() == '-') number.push_back('-');  // strtod's form has no '+'
        c.take();
    }
    bool point = false, digits = false;
    ExactDecimal exact;
    for (char ch = c.peek(); std::isdigit(static_cast<unsigned char>(ch)) || (ch == '.' && !point);
         ch = c.peek()) {
        if (ch == '.') point = true;
        else digits = true;
        if (ch != '.') exact.add_digit(ch - '0', point);
        number.push_back(ch);
        c.take();
    }
    // An exponent letter or a type mark continues a number only when
    // something of the number stands before it: a lone "E1" or "%" is no
    // number at all, so reading stops before it.
    const bool started = sign || !number.empty();
    if (!digits) number += "0";
    char ch = c.peek();
    if (started && (ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd')) {
        c.take();
        std::string exponent;
        if (c.peek() == '+' || c.peek() == '-') {
            exponent.push_back(c.peek());
            c.take();
        }
        bool exp_digits = false;
        while (std::isdigit(static_cast<unsigned char>(c.peek()))) {
            exp_digits = true;
            exponent.push_back(c.peek());
            c.take();
        }
        if (exp_digits) {
            number += "e" + exponent;
            exact.exact = false;
        }
    }
    ch = c.peek();
    if (started && (ch == '%' || ch == '#' || ch == '!')) {
        c.take();
        c.peek();
    }

    NumberScan scan;
    bool negative = number.starts_with('-');
    double value = !exact.holds() ? decimal_value(number) : negative ? -exact.value() : exact.value();
    scan.value = checked(value, scan.overflow);
    scan.used = c.pos;
    return scan;
}

double number_reading(std::string_view text) {
    NumberScan scan = scan_number(text);
    if (scan.overflow) throw Failure(error::Overflow);
    return scan.value;
}

}  // namespace tallybox
