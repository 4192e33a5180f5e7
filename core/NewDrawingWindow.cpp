#include "core/NewDrawingWindow.h"

#include <cstdio>
#include <memory>

#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/CadwinFrame.h"
#include "view/ViewList.h"
#include "view/ViewScroll.h"

int g_newDrawingNo = 0;
int g_newViewNo = 0;
PageInfo* g_newDrawingInfo = nullptr;

namespace {

// The template of new drawings: zero-filled until the settings give it paper.
PageInfo* NewDrawingTemplate() {
    static std::unique_ptr<PageInfo> block;
    if (!g_newDrawingInfo) {
        block = std::make_unique<PageInfo>();
        g_newDrawingInfo = block.get();
    }
    return g_newDrawingInfo;
}

// Fits the paper of a new drawing into the view: the three slots show the whole
// paper with its centre at the view's centre. Nothing changes when the paper or
// the usable client area has no extent.
void FitNewDrawing(HWND view, PDBINFO* r, PageInfo* block) {
    RECT rc;
    GetClientRect(view, &rc);
    const double X = block->drawing.extentX, Y = block->drawing.extentY;
    const int uw = rc.right - PaperFitMargin(), uh = rc.bottom - PaperFitMargin();
    if (!(X > 0.0) || !(Y > 0.0) || uw <= 0 || uh <= 0) return;
    const double scale = FitScale(uw, uh, X, Y);
    for (ViewSlot* s : {&r->slot0, &r->slot1, &r->slot2}) *s = ViewSlot{-X / 2, -Y / 2, scale};
    block->drawing.originMode = 1;
}

}  // namespace

std::string UntitledName(int number) {
    char num[16];
    snprintf(num, sizeof num, "%d", number);
    return std::string(GetMsgText(5100)) + num;
}

HWND CreateDrawingWindow(HWND, int flag, const RECT* refRect, const RECT* winRect, PageInfo* block) {
    if (!HasFreeViewSlot()) return nullptr;
    ++g_newViewNo;
    HWND client = GetMDIClientWnd();
    if (!client || !IsWindow(client)) return nullptr;
    RECT ref;
    if (refRect) ref = *refRect;
    else GetClientRect(client, &ref);
    const RECT win = winRect ? *winRect : ref;

    auto* frame = new CCadwinFrame();
    frame->View().m_numberIt = flag == 0 ? 1 : 0;
    HWND hFrame = frame->CreateEx(client, &win);
    if (!hFrame) {
        delete frame;
        return nullptr;
    }
    HWND view = frame->ViewWnd();
    if (!view) return nullptr;  // the frame cleans up after itself
    PDBINFO* r = GetViewInfo(view);
    if (!r || !r->pDb) {
        // Without a database every later service would work on nothing.
        WriteLog(1, "[ERROR MSG   ] : drawing window without a database");
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hFrame), 0);
        ShowErrorBox("図面を作成できませんでした。メモリが不足しています。");
        return nullptr;
    }
    AddViewToList(view);
    if (flag == 0) {
        ++g_newDrawingNo;
        SetWindowTextA(hFrame, UntitledName(g_newDrawingNo).c_str());
    }
    ShowWindow(hFrame, SW_SHOW);

    if (!block) block = NewDrawingTemplate();
    MZioGetDBInfo(block, r->pDb);
    if (g_sysParam.bPaperOrg) FitNewDrawing(view, r, block);
    CopyTextBounded(block->drawing.drawingName, sizeof block->drawing.drawingName, UntitledName(g_newDrawingNo).c_str());
    MZioSetDBInfo(block, r->pDb);
    RefreshToolPanelLayers();
    return view;
}

HWND CreateNewDrawingWindow(HWND frame, int flag, const RECT* refRect, const RECT* winRect) {
    return CreateDrawingWindow(frame, flag, refRect, winRect, NewDrawingTemplate());
}
