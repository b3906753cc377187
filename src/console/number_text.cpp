#include "console/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tallybox {

std::string number_text(std::int16_t value) {
    std::string digits = std::to_string(std::abs(static_cast<int>(value)));
    return (value < 0 ? "-" : " ") + digits;
}

namespace {

// The significant digits of a finite, non-zero magnitude rounded to 16
// places (the 17th digit decides, 5 and above rounds up), without trailing
// zeros, and the power of ten of the last digit kept.
struct Digits {
    std::string d;
    int e = 0;
};

Digits round_to_16(double magnitude) {
    // glibc prints the exact decimal expansion, so the first 17 digits of a
    // long expansion are exact unless a run of 9s carries into them.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.40e", magnitude);
    std::string all;
    all.push_back(buf[0]);
    const char* p = buf + 2;
    while (*p != 'e') all.push_back(*p++);
    int exp10 = std::atoi(p + 1);  // power of ten of the first digit

    std::string d = all.substr(0, 16);
    if (all[16] >= '5') {
        int i = 15;
        while (i >= 0 && d[i] == '9') d[i--] = '0';
        if (i >= 0) {
            ++d[i];
        } else {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++exp10;
        }
    }
    int e = exp10 - 15;
    while (d.size() > 1 && d.back() == '0') {
        d.pop_back();
        ++e;
    }
    return {d, e};
}

}  // namespace

std::string number_text(double value) {
    if (value == 0.0 || !std::isfinite(value)) return " 0";
    std::string text = value < 0 ? "-" : " ";
    auto [d, e] = round_to_16(std::fabs(value));
    const int n = static_cast<int>(d.size());
    if (e >= -16 && e + n <= 16) {
        if (e + n >= 1) {
            if (e >= 0) {
                text += d + std::string(e, '0');
            } else {
                text += d.substr(0, n + e) + "." + d.substr(n + e);
            }
        } else {
            text += "." + std::string(-(e + n), '0') + d;
        }
        return text;
    }
    text += d.substr(0, 1);
    if (n > 1) text += "." + d.substr(1);
    int x = e + n - 1;
    char exp[16];
    std::snprintf(exp, sizeof exp, "D%c%02d", x < 0 ? '-' : '+', std::abs(x));
    return text + exp;
}

std::string two_column_number(int value) {
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? std::string(2 - digits.size(), ' ') + digits : digits;
}

}  // namespace tallybox
