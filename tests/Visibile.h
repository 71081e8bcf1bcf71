// Shows bytes so that a mismatch can be seen: tabs, carriage returns,
// trailing spaces and bytes outside printable ASCII come out escaped.
#pragma once

#include <cstdio>
#include <string>

inline std::string visibile(const std::string& byte) {
    std::string testo;
    for (const char c : byte) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\n') {
            testo += "\\n\n";
        } else if (b == '\\') {
            testo += "\\\\";
        } else if (b == ' ') {
            testo += "\xc2\xb7";  // a middle dot, so a trailing space shows
        } else if (b > ' ' && b < 0x7f) {
            testo += c;
        } else {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\x%02x", b);
            testo += esc;
        }
    }
    return testo;
}
