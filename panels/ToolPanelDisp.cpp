/*
 * Pushes the paper name and scale of a view's drawing into two tool-panel child windows, looked up
 * by id on each call; UpdatePaperScaleDisp does this for the active view.
 */
#include "panels/ToolPanelDisp.h"

#include "engine/EngineDb.h"
#include "panels/ToolPanel.h"
#include "view/Geometry.h"
#include "view/ViewList.h"

void SetPaperScaleDisp(HWND view) {
    HWND panel = GetToolPanelWnd();
    HWND paper = panel ? GetDlgItem(panel, 3771) : nullptr;
    HWND scale = panel ? GetDlgItem(panel, 3773) : nullptr;
    if (!paper || !scale) return;
    std::string paperText;
    char scaleText[64] = {};
    const PDBINFO* r = view ? GetViewInfo(view) : nullptr;
    // Without a view, view info, database or page info, both texts stay empty, so the read-outs
    // are cleared.
    if (const PageInfo* info = r && r->pDb ? MZioGetDbInfoPtr(0, r->pDb) : nullptr) {
        paperText = PaperNameOf(info->drawing.paperKind);
        FormatScaleText(info->drawing.scale, scaleText, sizeof scaleText);
    }
    SetWindowTextA(paper, paperText.c_str());
    SetWindowTextA(scale, scaleText);
}

void UpdatePaperScaleDisp() { SetPaperScaleDisp(GetActiveView()); }
