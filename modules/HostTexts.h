#pragma once
// Texts of the host's message catalogue as a command module shows them.
// Header only: each command module is a DLL of its own.
#include <windows.h>

#include <initializer_list>
#include <string>

#include "cmdhost/HostInterface.h"

namespace hosttext {

// A text of the host's message catalogue; empty when the host has none.
inline std::string HostText(HWND main, int id) {
    const char* text = reinterpret_cast<const char*>(SendMessageA(main, CWM_GET_MESSAGE_TEXT, 0, id));
    return text ? text : "";
}

// The text with its placeholders (%s, %d, %ld) replaced by the values in
// order; the texts are never handed to printf.
inline std::string Filled(const std::string& text, std::initializer_list<std::string> values) {
    std::string out;
    auto value = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && value != values.end()) {
            const size_t n = text.compare(i, 3, "%ld") == 0 ? 3 : (text.compare(i, 2, "%s") == 0 || text.compare(i, 2, "%d") == 0) ? 2 : 0;
            if (n) {
                out += *value++;
                i += n - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace hosttext
