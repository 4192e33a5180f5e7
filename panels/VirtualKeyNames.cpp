/*
 * Maps Windows virtual-key codes to and from the text of the key file and the shortcut editor.
 * Each lookup scans VirtualKeyNameTable from the start over its first kVirtualKeyNameCount rows,
 * so the closing code-0 row is never compared. KeyToText writes a table name, a single letter or
 * digit, or a hex form, in that order of preference; VirtualKeyFromText reads the same three forms
 * back, trying the single character first, then hex, then the name.
 */
#include "panels/VirtualKeyNames.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Codes 0x15, 0x19 and 0x92 have more than one row; code lookups take the first, so
// KeyToText(0x15, false) gives "VK_KANA", while each of the names still parses to its code. Codes
// 0x30 to 0x39 and 0x41 to 0x5A have no rows and fall through to the single-character form.
const VirtualKeyName VirtualKeyNameTable[kVirtualKeyNameCount + 1] = {
    {0x08, "VK_BACK", "BACK"},
    {0x09, "VK_TAB", "Tab"},
    {0x0C, "VK_CLEAR", "CLEAR"},
    {0x0D, "VK_RETURN", "Enter"},
    {0x10, "VK_SHIFT", "Shift"},
    {0x11, "VK_CONTROL", "Ctrl"},
    {0x12, "VK_MENU", "MENU"},
    {0x13, "VK_PAUSE", "PAUSE"},
    {0x14, "VK_CAPITAL", "CAPITAL"},
    {0x15, "VK_KANA", "KANA"},
    {0x15, "VK_HANGEUL", "HANGEUL"},
    {0x15, "VK_HANGUL", "HANGUL"},
    {0x17, "VK_JUNJA", "JUNJA"},
    {0x18, "VK_FINAL", "FINAL"},
    {0x19, "VK_HANJA", "HANJA"},
    {0x19, "VK_KANJI", "KANJI"},
    {0x1B, "VK_ESCAPE", "Esc"},
    {0x1C, "VK_CONVERT", "CONVERT"},
    {0x1D, "VK_NONCONVERT", "NONCONVERT"},
    {0x1E, "VK_ACCEPT", "ACCEPT"},
    {0x1F, "VK_MODECHANGE", "MODECHANGE"},
    {0x20, "VK_SPACE", "スペース"},
    {0x21, "VK_PRIOR", "PRIOR"},
    {0x22, "VK_NEXT", "NEXT"},
    {0x23, "VK_END", "End"},
    {0x24, "VK_HOME", "Home"},
    {0x25, "VK_LEFT", "←"},
    {0x26, "VK_UP", "↑"},
    {0x27, "VK_RIGHT", "→"},
    {0x28, "VK_DOWN", "↓"},
    {0x29, "VK_SELECT", "SELECT"},
    {0x2A, "VK_PRINT", "Print"},
    {0x2B, "VK_EXECUTE", "EXECUTE"},
    {0x2C, "VK_SNAPSHOT", "SNAPSHOT"},
    {0x2D, "VK_INSERT", "Insert"},
    {0x2E, "VK_DELETE", "Delete"},
    {0x2F, "VK_HELP", "Help"},
    {0x5B, "VK_LWIN", "LWIN"},
    {0x5C, "VK_RWIN", "RWIN"},
    {0x5D, "VK_APPS", "APPS"},
    {0x5F, "VK_SLEEP", "SLEEP"},
    {0x60, "VK_NUMPAD0", "NUMPAD0"},
    {0x61, "VK_NUMPAD1", "NUMPAD1"},
    {0x62, "VK_NUMPAD2", "NUMPAD2"},
    {0x63, "VK_NUMPAD3", "NUMPAD3"},
    {0x64, "VK_NUMPAD4", "NUMPAD4"},
    {0x65, "VK_NUMPAD5", "NUMPAD5"},
    {0x66, "VK_NUMPAD6", "NUMPAD6"},
    {0x67, "VK_NUMPAD7", "NUMPAD7"},
    {0x68, "VK_NUMPAD8", "NUMPAD8"},
    {0x69, "VK_NUMPAD9", "NUMPAD9"},
    {0x6A, "VK_MULTIPLY", "MULTIPLY"},
    {0x6B, "VK_ADD", "ADD"},
    {0x6C, "VK_SEPARATOR", "SEPARATOR"},
    {0x6D, "VK_SUBTRACT", "SUBTRACT"},
    {0x6E, "VK_DECIMAL", "DECIMAL"},
    {0x6F, "VK_DIVIDE", "DIVIDE"},
    {0x70, "VK_F1", "F1"},
    {0x71, "VK_F2", "F2"},
    {0x72, "VK_F3", "F3"},
    {0x73, "VK_F4", "F4"},
    {0x74, "VK_F5", "F5"},
    {0x75, "VK_F6", "F6"},
    {0x76, "VK_F7", "F7"},
    {0x77, "VK_F8", "F8"},
    {0x78, "VK_F9", "F9"},
    {0x79, "VK_F10", "F10"},
    {0x7A, "VK_F11", "F11"},
    {0x7B, "VK_F12", "F12"},
    {0x7C, "VK_F13", "F13"},
    {0x7D, "VK_F14", "F14"},
    {0x7E, "VK_F15", "F15"},
    {0x7F, "VK_F16", "F16"},
    {0x80, "VK_F17", "F17"},
    {0x81, "VK_F18", "F18"},
    {0x82, "VK_F19", "F19"},
    {0x83, "VK_F20", "F20"},
    {0x84, "VK_F21", "F21"},
    {0x85, "VK_F22", "F22"},
    {0x86, "VK_F23", "F23"},
    {0x87, "VK_F24", "F24"},
    {0x90, "VK_NUMLOCK", "NumLock"},
    {0x91, "VK_SCROLL", "SCROLL"},
    {0x92, "VK_OEM_NEC_EQUAL", "OEM_NEC_EQUAL"},
    {0x92, "VK_OEM_FJ_JISHO", "OEM_FJ_JISHO"},
    {0x93, "VK_OEM_FJ_MASSHOU", "OEM_FJ_MASSHOU"},
    {0x94, "VK_OEM_FJ_TOUROKU", "OEM_FJ_TOUROKU"},
    {0x95, "VK_OEM_FJ_LOYA", "OEM_FJ_LOYA"},
    {0x96, "VK_OEM_FJ_ROYA", "OEM_FJ_ROYA"},
    {0xA0, "VK_LSHIFT", "LSHIFT"},
    {0xA1, "VK_RSHIFT", "RSHIFT"},
    {0xA2, "VK_LCONTROL", "LCONTROL"},
    {0xA3, "VK_RCONTROL", "RCONTROL"},
    {0xA4, "VK_LMENU", "LMENU"},
    {0xA5, "VK_RMENU", "RMENU"},
    {0xA6, "VK_BROWSER_BACK", "BROWSER_BACK"},
    {0xA7, "VK_BROWSER_FORWARD", "BROWSER_FORWARD"},
    {0xA8, "VK_BROWSER_REFRESH", "BROWSER_REFRESH"},
    {0xA9, "VK_BROWSER_STOP", "BROWSER_STOP"},
    {0xAA, "VK_BROWSER_SEARCH", "BROWSER_SEARCH"},
    {0xAB, "VK_BROWSER_FAVORITES", "BROWSER_FAVORITES"},
    {0xAC, "VK_BROWSER_HOME", "BROWSER_HOME"},
    {0xAD, "VK_VOLUME_MUTE", "VOLUME_MUTE"},
    {0xAE, "VK_VOLUME_DOWN", "VOLUME_DOWN"},
    {0xAF, "VK_VOLUME_UP", "VOLUME_UP"},
    {0xB0, "VK_MEDIA_NEXT_TRACK", "MEDIA_NEXT_TRACK"},
    {0xB1, "VK_MEDIA_PREV_TRACK", "MEDIA_PREV_TRACK"},
    {0xB2, "VK_MEDIA_STOP", "MEDIA_STOP"},
    {0xB3, "VK_MEDIA_PLAY_PAUSE", "MEDIA_PLAY_PAUSE"},
    {0xB4, "VK_LAUNCH_MAIL", "LAUNCH_MAIL"},
    {0xB5, "VK_LAUNCH_MEDIA_SELECT", "LAUNCH_MEDIA_SELECT"},
    {0xB6, "VK_LAUNCH_APP1", "LAUNCH_APP1"},
    {0xB7, "VK_LAUNCH_APP2", "LAUNCH_APP2"},
    {0xBA, "VK_OEM_1", "OEM_1"},
    {0xBB, "VK_OEM_PLUS", "OEM_PLUS"},
    {0xBC, "VK_OEM_COMMA", "OEM_COMMA"},
    {0xBD, "VK_OEM_MINUS", "OEM_MINUS"},
    {0xBE, "VK_OEM_PERIOD", "OEM_PERIOD"},
    {0xBF, "VK_OEM_2", "OEM_2"},
    {0xC0, "VK_OEM_3", "OEM_3"},
    {0xDB, "VK_OEM_4", "OEM_4"},
    {0xDC, "VK_OEM_5", "OEM_5"},
    {0xDD, "VK_OEM_6", "OEM_6"},
    {0xDE, "VK_OEM_7", "OEM_7"},
    {0xDF, "VK_OEM_8", "OEM_8"},
    {0xE1, "VK_OEM_AX", "OEM_AX"},
    {0xE2, "VK_OEM_102", "OEM_102"},
    {0xE3, "VK_ICO_HELP", "ICO_HELP"},
    {0xE4, "VK_ICO_00", "ICO_00"},
    {0xE5, "VK_PROCESSKEY", "PROCESSKEY"},
    {0xE6, "VK_ICO_CLEAR", "ICO_CLEAR"},
    {0xE7, "VK_PACKET", "PACKET"},
    {0xE9, "VK_OEM_RESET", "OEM_RESET"},
    {0xEA, "VK_OEM_JUMP", "OEM_JUMP"},
    {0xEB, "VK_OEM_PA1", "OEM_PA1"},
    {0xEC, "VK_OEM_PA2", "OEM_PA2"},
    {0xED, "VK_OEM_PA3", "OEM_PA3"},
    {0xEE, "VK_OEM_WSCTRL", "OEM_WSCTRL"},
    {0xEF, "VK_OEM_CUSEL", "OEM_CUSEL"},
    {0xF0, "VK_OEM_ATTN", "OEM_ATTN"},
    {0xF1, "VK_OEM_FINISH", "OEM_FINISH"},
    {0xF2, "VK_OEM_COPY", "OEM_COPY"},
    {0xF3, "VK_OEM_AUTO", "OEM_AUTO"},
    {0xF4, "VK_OEM_ENLW", "OEM_ENLW"},
    {0xF5, "VK_OEM_BACKTAB", "OEM_BACKTAB"},
    {0xF6, "VK_ATTN", "ATTN"},
    {0xF7, "VK_CRSEL", "CRSEL"},
    {0xF8, "VK_EXSEL", "EXSEL"},
    {0xF9, "VK_EREOF", "EREOF"},
    {0xFA, "VK_PLAY", "PLAY"},
    {0xFB, "VK_ZOOM", "ZOOM"},
    {0xFC, "VK_NONAME", "NONAME"},
    {0xFD, "VK_PA1", "PA1"},
    {0xFE, "VK_OEM_CLEAR", "OEM_CLEAR"},
    {0, nullptr, nullptr},
};

WORD VirtualKeyFromName(const char* name) {
    // Null or empty names return 0 before any strcmp runs; 0 is also the not-found result, and no
    // compared row has code 0.
    if (!name || !*name) return 0;
    for (int i = 0; i < kVirtualKeyNameCount; ++i)
        if (std::strcmp(VirtualKeyNameTable[i].name, name) == 0) return VirtualKeyNameTable[i].code;
    return 0;
}

std::string KeyToText(WORD key, bool displayName) {
    // Table rows come before the single-character form, so 0x61 gives "VK_NUMPAD1" rather than
    // "a"; that name reads back as 0x61, which keeps the round trip exact.
    for (int i = 0; i < kVirtualKeyNameCount; ++i)
        if (VirtualKeyNameTable[i].code == key)
            return displayName ? VirtualKeyNameTable[i].display : VirtualKeyNameTable[i].name;
    // Only codes below 0x80 reach isalnum, which keeps its argument in the unsigned-char range;
    // 0x41 gives "A".
    if (key < 0x80 && std::isalnum(key)) return std::string(1, static_cast<char>(key));
    char text[8] = {};
    // Every other code prints as "0x" and at least two upper-case hex digits: 0x07 gives "0x07"
    // and 0x1234 gives "0x1234". That is six characters at most, within the 8-byte buffer and
    // within the 3-to-6 length the reader accepts.
    std::snprintf(text, sizeof text, "0x%02X", key & 0xFFFF);
    return text;
}

WORD VirtualKeyFromText(const std::string& field) {
    // A single character that is not a letter or digit returns 0 here and is never looked up as a
    // name.
    if (field.size() == 1) {
        unsigned char c = static_cast<unsigned char>(field[0]);
        // Written as it stands: a lower-case "a" is 0x61, which with VIRTKEY is
        // the numeric-pad 1, not the A key. Stored files rely on this.
        if (c < 0x80 && std::isalnum(c)) return c;
        return 0;
    }
    // The hex form needs "0x" or "0X" and one to four digits, so the value always fits a WORD;
    // "0x" on its own is too short and goes on to the name lookup, which returns 0.
    if (field.size() >= 3 && field.size() <= 6 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
        unsigned value = 0;
        for (size_t i = 2; i < field.size(); ++i) {
            // One non-hex character makes the whole field 0 rather than falling back to a name.
            if (!std::isxdigit(static_cast<unsigned char>(field[i]))) return 0;
            // Each digit shifts the value by one nibble: "0x1B" gives 1, then 1*16+11 = 27.
            value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(field[i]))
                                                           ? field[i] - '0'
                                                           : std::toupper(static_cast<unsigned char>(field[i])) - 'A' + 10);
        }
        return static_cast<WORD>(value);
    }
    // Only the VK_ names match here; a display name such as "F1" returns 0.
    return VirtualKeyFromName(field.c_str());
}
