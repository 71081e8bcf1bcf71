// Shows bytes so that a mismatch can be seen: tabs, carriage returns,
// trailing spaces and bytes outside printable ASCII come out escaped.
#pragma once

#include <cstdio>
#include <string>

inline std::string visibile(const std::string& byte) {
    std::string testo;
    for (std::size_t i = 0; i < byte.size(); ++i) {
        const char c = byte[i];
        const auto b = static_cast<unsigned char>(c);
        const bool finale = i + 1 == byte.size() || byte[i + 1] == '\n';
        if (b == '\n') {
            testo += "\\n\n";
        } else if (b == '\\') {
            testo += "\\\\";
        } else if ((b == ' ' && !finale) || (b > ' ' && b < 0x7f)) {
            testo += c;
        } else {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\x%02x", b);
            testo += esc;
        }
    }
    return testo;
}
