// Benchmark of the layer picker's drop-down: opening it on a drawing of 256 pages with 1024
// named layers in 16 groups each and drawing one screen of its items, as a ratio to filling,
// opening and drawing a plain owner-drawn combo box with the same strings, measured in the
// same run. Run under an X display (xvfb-run).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/BenchWindow.h"
#include "core/CadSystem.h"
#include "document/LayerModel.h"
#include "engine/EngineDb.h"
#include "pbox/LayerPicker.h"
#include "pbox/PickerParts.h"
#include "view/CadwinView.h"
#include "view/ViewList.h"

namespace {

// Page 0 comes with the drawing; pages 1 to 255 are added below.
constexpr int kPages = 256;
constexpr int kGroups = 16;
constexpr int kRuns = 5;

// Every median in this file is taken over kRuns runs.
template <class F>
double Median(F run) { return BenchMedian(kRuns, run); }

void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// The dropped list of a combo box, drawn now.
void DrawDroppedList(HWND combo) {
    // cbSize must be set before GetComboBoxInfo; if the call fails or there is no list window,
    // nothing is drawn.
    COMBOBOXINFO info = {sizeof info};
    if (GetComboBoxInfo(combo, &info) && info.hwndList) {
        // Invalidating with erase and updating now makes each visible item receive its WM_DRAWITEM
        // inside the timed call.
        RedrawWindow(info.hwndList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        GdiFlush();
    }
}

// The plain combo box: the same strings, owner-drawn as text on a filled row.
LRESULT CALLBACK PlainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Every row is 16 pixels tall, a fixed height as CBS_OWNERDRAWFIXED asks for.
    if (msg == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
        return 1;
    }
    if (msg == WM_DRAWITEM) {
        const auto& di = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        const bool selected = (di.itemState & ODS_SELECTED) != 0;
        FillRect(di.hDC, &di.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // A font is created and deleted for every item drawn, so that cost is part of each row.
        HFONT font = CreatePickerFont(12);
        HGDIOBJ old = SelectObject(di.hDC, font);
        SetBkMode(di.hDC, TRANSPARENT);
        // An itemID of -1 is sent when there is no item to draw; then only the background is
        // filled.
        if (di.itemID != static_cast<UINT>(-1)) {
            // Without CBS_HASSTRINGS the combo stores the pointer given to CB_ADDSTRING as item
            // data, so the strings in the model must outlive the combo.
            const char* text = reinterpret_cast<const char*>(di.itemData);
            TextOutA(di.hDC, di.rcItem.left + 40, di.rcItem.top + 2, text, static_cast<int>(strlen(text)));
        }
        SelectObject(di.hDC, old);
        DeleteObject(font);
        return 1;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

int main() {
    // The host gets PlainProc because an owner-drawn combo sends WM_MEASUREITEM and WM_DRAWITEM to
    // its parent, here the host.
    HWND host = CreateBenchWindow("KvBenchPickerHost", "bench_layerpicker", PlainProc, WS_OVERLAPPEDWINDOW, 600, 600);
    if (!host) return 1;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // The classes must be registered before the picker is created by its class name below.
    RegisterLayerPickerClasses(instance);
    CCadDatabase database;
    CCadwinView view;
    PDBINFO* r = CreateBenchView(host, database, view, {0, 300, 300, 500}, WS_CHILD | WS_VISIBLE);
    if (!r) return 1;
    SetMDIClientWnd(host);  // answers no active child: the first listed view is the active one
    AddViewToList(view.m_hWnd);
    DrawingDb* db = r->pDb;
    for (int page = 1; page < kPages; ++page) MZioAddPage(page, nullptr, db);
    char name[32];
    for (int page = 0; page < kPages; ++page) {
        PageInfo* info = MZioGetDbInfoPtr(page, db);
        // A page whose information cannot be read gets no names.
        if (!info) continue;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            std::snprintf(name, sizeof name, "P%d L%d", page, layer);
            MZioSetLayerName(page, layer, name, db);
            // With 1024 layers and 16 groups, each group holds 64 layers: layer 100 gives 100 * 16
            // / 1024 = 1, named "G01".
            std::snprintf(info->layers.groupNames[layer], kGroupNameSize, "G%02d", layer * kGroups / kLayerCount);
        }
    }

    HWND picker = CreateWindowExA(0, "cmdlayerclass", "", WS_CHILD | WS_VISIBLE, 10, 10, 161, 40, host,
                                  reinterpret_cast<HMENU>(3312), instance, nullptr);
    // The picker keeps its model in a window long; a row count other than kPages means the model
    // did not cover every page, and the run stops, printing -1 when there is no model at all.
    auto* model = reinterpret_cast<LayerModel*>(GetWindowLongPtrA(picker, PICKER_LONG_BLOCK));
    if (!picker || !model || model->rowCount != kPages) {
        std::printf("no layer picker model (%d rows)\n", model ? model->rowCount : -1);
        return 1;
    }
    // The same strings, in tree order.
    std::vector<const char*> strings;
    // Flattened in tree order: page name, then each group name followed by its layers. With 256
    // pages, 16 groups and 1024 layers, that is 256 * (1 + 16 + 1024) = 266,496 strings.
    for (int p = 0; p < model->rowCount; ++p) {
        const LayerPageRec& row = model->rows[p];
        strings.push_back(row.name);
        for (int g = 0; g < row.groupCount; ++g) {
            strings.push_back(row.groups[g].name);
            for (int l = 0; l < row.groups[g].layerCount; ++l) strings.push_back(row.groups[g].layers[l].name);
        }
    }

    auto openPicker = [&] {
        // A click at (150, 20) inside the 161 by 40 picker; after the pump, the picker's first
        // child holds the combo with id 1.
        SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 20));
        Pump();
        HWND drop = GetWindow(picker, GW_CHILD);
        HWND combo = drop ? GetDlgItem(drop, 1) : nullptr;
        // If no combo appears, the run returns early and only the click is timed.
        if (!combo) return;
        // The list is dropped here only when the click has not already dropped it.
        if (!SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        DrawDroppedList(combo);
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        Pump();
    };
    auto openPlain = [&] {
        // The plain combo is made anew in each run, so creating and filling it are inside the
        // timing.
        HWND combo = CreateWindowExA(0, "combobox", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                     10, 60, 250, 300, host, reinterpret_cast<HMENU>(1), instance, nullptr);
        ShowWindow(combo, SW_SHOW);
        // At least 16 items visible when dropped: one screen of rows to draw.
        SendMessageA(combo, CB_SETMINVISIBLE, 16, 0);
        SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
        for (const char* s : strings) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
        // Selecting the model's input node makes the plain list drop at the same place as the
        // picker's.
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(model->inputNode), 0);
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        DrawDroppedList(combo);
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        DestroyWindow(combo);
        Pump();
    };
    // One untimed round of each, so costs paid only on the first opening stay out of the medians.
    openPicker();
    openPlain();
    const double baseline = Median(openPlain);
    const double picked = Median(openPicker);
    std::printf("bench_layerpicker: %d pages x %d layers in %d groups, %zu list entries, median of %d runs\n", kPages,
                kLayerCount, kGroups, strings.size(), kRuns);
    std::printf("  plain owner-drawn combo    %8.1f ms\n", baseline * 1000);
    // A zero baseline prints 0 in place of a division by zero.
    std::printf("  layer picker drop-down     %8.1f ms   ratio %.2f (target 1.5 at most)\n", picked * 1000,
                baseline > 0 ? picked / baseline : 0.0);
    DestroyWindow(picker);
    RemoveViewFromList(view.m_hWnd);
    view.DestroyWindow();
    DestroyWindow(host);
    return 0;
}
