// Benchmark of the layer dialogs: the manager opened on a page of 1024 named layers in 32
// groups up to its first paint, as a ratio to filling a plain tree control with the same texts;
// the selector's 1024 lines as a ratio to filling a plain list box with them. Both baselines
// are measured in the same run. Run under an X display (xvfb-run).
#include "dialogs/LayerDialogs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/BenchWindow.h"
#include "core/CadSystem.h"
#include "engine/EngineDb.h"
#include "view/CadwinView.h"
#include "view/ViewList.h"

namespace {

// Layer l goes to group l * kGroups / kLayerCount; with 1024 layers, layer 100 gives 100 * 32 /
// 1024 = 3, named "G03".
constexpr int kGroups = 32;
constexpr int kRuns = 5;

// Drains the thread's queue, so messages left by destroying a window are handled inside the timed
// call and not in the next one.
void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Answers FALSE to every message, so the template is shown with nothing but the dialog manager's
// default handling.
INT_PTR CALLBACK BareDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

int main() {
    InitCommonControls();
    HWND host = CreateBenchWindow("KvBenchLayerDlgHost", "bench_layerdlg", DefWindowProcA, WS_OVERLAPPEDWINDOW, 800, 700);
    if (!host) return 1;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    CCadDatabase database;
    CCadwinView view;
    // The view's database is the one whose page 0 gets the layer names and groups below.
    PDBINFO* r = CreateBenchView(host, database, view, {0, 0, 300, 200}, WS_CHILD | WS_VISIBLE);
    if (!r) return 1;
    // The host stands as the MDI client, and the view is listed, so code that looks up drawings
    // through the view list finds this one.
    SetMDIClientWnd(host);
    AddViewToList(view.m_hWnd);
    PageInfo* info = MZioGetDbInfoPtr(0, r->pDb);
    char name[32];
    std::vector<std::string> texts;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        std::snprintf(name, sizeof name, "L%d", layer + 1);
        MZioSetLayerName(0, layer, name, r->pDb);
        std::snprintf(info->layers.groupNames[layer], kGroupNameSize, "G%02d", layer * kGroups / kLayerCount);
        // The baseline texts: number padded to three places, the name, then two full-width spaces;
        // the same list fills both the tree and the list box.
        std::snprintf(name, sizeof name, "%3d L%d　　", layer + 1, layer + 1);
        texts.push_back(name);
    }

    // One timed opening: the dialog is created, shown and its tree painted at once, and GdiFlush
    // pushes the queued drawing out before the dialog is destroyed and the queue drained.
    auto openManager = [&] {
        CLayerManagerDlg dlg;
        HWND d = dlg.Create(host);
        ShowWindow(d, SW_SHOW);
        UpdateWindow(d);
        RedrawWindow(GetDlgItem(d, IDC_LM_TREE), nullptr, nullptr, RDW_UPDATENOW);
        GdiFlush();
        dlg.DestroyWindow();
        Pump();
    };
    // Builds the same shape as the manager's tree: one page node, a group node every kLayerCount /
    // kGroups layers, each layer under its group.
    auto plainTree = [&] {
        HWND tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES,
                                    0, 0, 400, 500, host, nullptr, instance, nullptr);
        HTREEITEM page = nullptr, group = nullptr;
        TVINSERTSTRUCTA ins = {};
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT;
        ins.item.pszText = const_cast<char*>("page");
        page = TreeView_InsertItem(tree, &ins);
        for (int l = 0; l < kLayerCount; ++l) {
            // With 1024 layers and 32 groups, a new group starts at layers 0, 32, 64 and so on, 32
            // layers to each.
            if (l % (kLayerCount / kGroups) == 0) {
                ins.hParent = page;
                ins.item.pszText = const_cast<char*>("G");
                group = TreeView_InsertItem(tree, &ins);
            }
            ins.hParent = group;
            ins.item.pszText = const_cast<char*>(texts[l].c_str());
            TreeView_InsertItem(tree, &ins);
        }
        // Only the page node is expanded, so the group nodes stay closed when the tree is painted.
        TreeView_Expand(tree, page, TVE_EXPAND);
        UpdateWindow(tree);
        GdiFlush();
        DestroyWindow(tree);
        Pump();
    };
    // The selector is created once, outside any timing; each timed run only refills its list and
    // repaints it.
    CLayerSetCurrDlg selector;
    selector.Create(host);
    auto fillSelector = [&] { selector.UpdateLayerList(); UpdateWindow(selector.m_list); };
    auto plainList = [&] {
        HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 420, 0, 200,
                                    400, host, nullptr, instance, nullptr);
        // Redraw is off during the fill, so the list box paints once at the end and not after each
        // of the 1024 strings.
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        for (const std::string& t : texts) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        UpdateWindow(list);
        DestroyWindow(list);
        Pump();
    };
    // The manager's template under the bare procedure: the cost of showing that dialog with no
    // layer work, taken off the manager's time below.
    auto bareDialog = [&] {
        HWND d = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LAYER_MANAGER), host,
                                    BareDialogProc, 0);
        ShowWindow(d, SW_SHOW);
        UpdateWindow(d);
        GdiFlush();
        DestroyWindow(d);
        Pump();
    };
    // Builds the global layer model and frees it again; its time is printed for reference only and
    // enters no ratio.
    auto buildModel = [&] { BuildLayerModel(&g_layerModel); FreeLayerModel(&g_layerModel); };
    // Showing any top-level window costs the X server's round trips; the manager's own work is
    // what it takes beyond the same template shown with a bare procedure.
    const double bare = BenchMedian(3, bareDialog);
    // The median of the bare dialog is taken over 3 runs only.
    std::printf("  (bare dialog 225 %.1f ms, model build %.1f ms)\n", bare * 1000, BenchMedian(3, buildModel) * 1000);
    // One untimed round of each before the measured runs, so costs paid only on the first showing
    // stay out of the medians.
    openManager();
    plainTree();
    const double tree = BenchMedian(kRuns, plainTree);
    const double manager = BenchMedian(kRuns, openManager);
    const double list = BenchMedian(kRuns, plainList);
    const double sel = BenchMedian(kRuns, fillSelector);
    std::printf("bench_layerdlg: 1024 named layers in %d groups, median of %d runs\n", kGroups, kRuns);
    std::printf("  plain tree fill            %8.1f ms\n", tree * 1000);
    // The ratio takes the bare dialog off the manager's time; a zero tree time prints 0 in place
    // of a division by zero.
    std::printf("  layer manager to 1st paint %8.1f ms, beyond the bare dialog %.1f ms   ratio %.2f (target 3 at most)\n",
                manager * 1000, (manager - bare) * 1000, tree > 0 ? (manager - bare) / tree : 0.0);
    std::printf("  plain list box fill        %8.1f ms\n", list * 1000);
    std::printf("  selector list              %8.1f ms   ratio %.2f (target 2 at most)\n", sel * 1000,
                list > 0 ? sel / list : 0.0);
    selector.DestroyWindow();
    // The view leaves the list before it is destroyed, so the list holds no destroyed window.
    RemoveViewFromList(view.m_hWnd);
    view.DestroyWindow();
    DestroyWindow(host);
    return 0;
}
