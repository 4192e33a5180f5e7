/*
 * Shows a modal dialog built in memory from a template of six attribute pickers, each created by
 * class name and owned by main. When it opens, it reads the current attributes from main and sets
 * each picker's selection. Whenever a picker sends notification 1, it rewrites the caption from
 * every picker's selection. The colour comes from whichever colour picker was chosen from last.
 * OK, Cancel or closing the dialog ends it.
 */
#include "modules/KvTestCmd/PickerDialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "cmdhost/PickerInterface.h"

namespace {

// Ids run from 101 to 106 in one sequence; the WM_COMMAND range test depends on kColour coming
// first and kWidth last.
enum PickerId { kColour = 101, kColourRaw, kStart, kEnd, kType, kWidth };

// y is in dialog units; the rows stand 22 apart, from 8 to 118, inside the 145-unit-high dialog.
struct PickerSpec {
    int id;
    const char16_t* cls;
    short y;
};
const PickerSpec kPickers[] = {
    {kColour, u"cmdcolorclass", 8},  {kColourRaw, u"cmdcolorclass2", 30}, {kStart, u"cmdltermsclass", 52},
    {kEnd, u"cmdltermeclass", 74},   {kType, u"cmdltypeclass", 96},       {kWidth, u"cmdlwidclass", 118},
};

// The current attributes of the active view, as CWM_GET_CUR_ATTR gives them.
#pragma pack(push, 1)
struct CurAttr {
    // The record is packed so that it stays exactly 339 bytes. colour is 1-based while a picker's
    // selection is 0-based, so colour 1 is set as selection 0 and shown again as 色1.
    int colour;
    int lineType;
    int attr[3];   // width, line start, line end
    BYTE rest[339 - 5 * sizeof(int)];
};
#pragma pack(pop)
static_assert(sizeof(CurAttr) == 339, "the current-attribute record is 339 bytes");

class Template {
public:
    Template() {
        // The third field is the item count, 6, taken from the size of kPickers, so the header and
        // the table match.
        const DLGTEMPLATE head = {DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT, 0,
                                  static_cast<WORD>(sizeof(kPickers) / sizeof(kPickers[0])), 40, 40, 180, 145};
        Add(head);
        // No menu and the default dialog class. Because of DS_SETFONT, the title must be followed
        // by a point size and a face name.
        Words({0, 0});
        Text(u"属性ピッカー");
        Words({9});
        Text(u"MS Shell Dlg");
        for (const PickerSpec& p : kPickers) {
            // Each item header must start on a 4-byte boundary; words are 2 bytes, so an even word
            // count places it there.
            Align();
            const DLGITEMTEMPLATE item = {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 8, p.y, 160, 16,
                                          static_cast<WORD>(p.id)};
            Add(item);
            Text(p.cls);
            Words({0, 0});   // no text, no creation data
        }
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    template <class T>
    void Add(const T& v) {
        // Copies the struct's bytes as words. DLGTEMPLATE and DLGITEMTEMPLATE are both 18 bytes,
        // so the division loses nothing.
        const auto* w = reinterpret_cast<const WORD*>(&v);
        m_words.insert(m_words.end(), w, w + sizeof(T) / sizeof(WORD));
    }
    void Words(std::initializer_list<WORD> w) { m_words.insert(m_words.end(), w); }
    void Text(const char16_t* t) {
        for (; *t; ++t) m_words.push_back(static_cast<WORD>(*t));
        m_words.push_back(0);
    }
    void Align() {
        if (m_words.size() % 2) m_words.push_back(0);
    }
    std::vector<WORD> m_words;
};

int s_colourFrom = kColour;   // the colour picker chosen from last

LRESULT Get(HWND dlg, int id) { return SendDlgItemMessageA(dlg, id, CWM_ATTR_GETSEL, 0, 0); }

void ShowChoice(HWND dlg) {
    char caption[128];
    snprintf(caption, sizeof caption, "色%ld 線種%ld 線幅%ld 始端%ld 終端%ld", static_cast<long>(Get(dlg, s_colourFrom) + 1),
             static_cast<long>(Get(dlg, kType)), static_cast<long>(Get(dlg, kWidth)),
             static_cast<long>(Get(dlg, kStart)), static_cast<long>(Get(dlg, kEnd)));
    SetWindowTextA(dlg, caption);
}

void SetUp(HWND dlg, HWND main) {
    CurAttr attr = {};
    // Only a result of exactly 1 sets the pickers; otherwise they keep the selection they start
    // with.
    if (SendMessageA(main, CWM_GET_CUR_ATTR, 0, reinterpret_cast<LPARAM>(&attr)) != 1) return;
    SendDlgItemMessageA(dlg, kColour, CWM_ATTR_SETSEL, 0, attr.colour - 1);
    SendDlgItemMessageA(dlg, kColourRaw, CWM_ATTR_SETSEL, 0, attr.colour - 1);
    SendDlgItemMessageA(dlg, kType, CWM_ATTR_SETSEL, 0, attr.lineType);
    SendDlgItemMessageA(dlg, kWidth, CWM_ATTR_SETSEL, 0, attr.attr[0]);
    SendDlgItemMessageA(dlg, kStart, CWM_ATTR_SETSEL, 0, attr.attr[1]);
    SendDlgItemMessageA(dlg, kEnd, CWM_ATTR_SETSEL, 0, attr.attr[2]);
}

INT_PTR CALLBACK PickerDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        s_colourFrom = kColour;
        SetUp(dlg, reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) == 1 && LOWORD(wParam) >= kColour && LOWORD(wParam) <= kWidth) {
            // Only the colour pickers change s_colourFrom; a notification from any picker rebuilds
            // the whole caption.
            if (LOWORD(wParam) == kColour || LOWORD(wParam) == kColourRaw) s_colourFrom = LOWORD(wParam);
            ShowChoice(dlg);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
            EndDialog(dlg, 1);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dlg, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int RunPickerDialog(HWND main) {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&RunPickerDialog), &self);
    // The template is built on the first call and kept as a static, so the pointer from Get stays
    // valid for every later dialog.
    static const Template tmpl;
    DialogBoxIndirectParamA(self, tmpl.Get(), main, PickerDlgProc, reinterpret_cast<LPARAM>(main));
    return 1;
}
