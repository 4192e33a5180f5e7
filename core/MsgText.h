#pragma once
#include <cstddef>

// One row of the message-text catalogue. The text is code page 932 and may hold
// line breaks, trailing blanks and printf-style placeholders the caller fills.
struct MsgTextEntry {
    int id;
    const char* text;
};

// Every row, in ascending id order; static data, read-only while the program runs.
extern const MsgTextEntry g_msgTextTable[];
extern const size_t g_msgTextCount;

// The text of the row with that id, valid until the program ends; "?ERROR?" for
// an id that is not in the catalogue.
const char* GetMsgText(int id);
