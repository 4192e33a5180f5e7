// The host interface as command modules see it: the window messages a module sends to the
// main window, the request records it passes in lParam, the event bits of the wait request and
// the entry points the host looks up in a module.
//
// Records follow the 64-bit rules of this build: a member that holds a pointer or a handle is
// pointer-sized, a member that holds "a pointer or an int" is INT_PTR. Code reads members by
// name; the offsets checked below hold on this build only.
#pragma once

#include <windows.h>
#include <cstddef>

// ---------------------------------------------------------------------------------------------
// Host messages (sent by a module to the main window; the result is the service's int result)

// Served by the host interface object and its wait part
#define CWM_CMD_ABORT                2044
#define CWM_WAIT_CLEAR_MASK          2046
#define CWM_WAIT_ADD_MASK            2047
#define CWM_GET_CUR_ATTR             2049
#define CWM_SET_CUR_ATTR             2050
#define CWM_WAIT_EVENT               2051
#define CWM_SET_PROMPT               2054
#define CWM_VIEW_DRAW_ELEMENT        2326
#define CWM_VIEW_DRAW_ELEMENT_EX     2341
#define CWM_VIEW_REPAINT             2374
#define CWM_HILITE_ELEMENT           2375
#define CWM_UNHILITE_ELEMENT         2376
#define CWM_UNHILITE_ALL             2377
#define CWM_VIEW_FIT_PAPER           2378
#define CWM_VIEW_DRAW_MARKED         2379
#define CWM_VIEW_DRAW_MARKED_ALT     2380
#define CWM_SHOW_ELEMENT_COUNT       2381
#define CWM_VIEW_ZOOM_RECT           2382
#define CWM_PREVIEW_ADD              2383
#define CWM_PREVIEW_DRAW             2384
#define CWM_PREVIEW_DRAG             2385
#define CWM_MAXIMIZE_VIEW            2426
#define CWM_MINIMIZE_MAIN            2427
#define CWM_GET_ACTIVE_DB            2428
#define CWM_ACTIVATE_VIEW            2429
#define CWM_DDE_EXECUTE              2474
#define CWM_EXEC_COMMAND             2475
#define CWM_DDE_CONNECT              2476
#define CWM_DDE_DISCONNECT           2477
#define CWM_DDE_TRANSACT             2478
#define CWM_DDE_INIT                 2479
#define CWM_DDE_EXIT                 2480
#define CWM_QUERY_CUR_ATTR           2524
#define CWM_FOCUS_INPUT              2525
#define CWM_GET_ELEMENT_COUNT        2542
#define CWM_ASK_YESNO                2544
#define CWM_ASK_YESNOCANCEL          2545
#define CWM_GET_COLOR                2546
#define CWM_GET_MESSAGE_TEXT         2547
#define CWM_TAG_CREATE               2564
#define CWM_TAG_LINK_GET             2565
#define CWM_TAG_COUNT                2566
#define CWM_TAG_UPDATE               2567
#define CWM_TAG_CLEAR                2568
#define CWM_OPEN_BY_NAME             2571
#define CWM_RAISE_DDEGET             2573
#define CWM_LAYOUT_TOGGLE            2584
#define CWM_LAYOUT_SHOW              2588
#define CWM_LAYOUT_HIDE              2589
#define CWM_MAIN_TO_FRONT            2590
#define CWM_NOOP1                    2592
#define CWM_DDE_CONNECT2             2593
#define CWM_DDE_DISCONNECT2          2594
#define CWM_DDE_TRANSACT2            2595
#define CWM_CLOSE_BY_NAME            2597
#define CWM_STACK_CLEAR              2599
#define CWM_STACK_ENABLE             2600
#define CWM_STACK_ADD                2601
#define CWM_LOUPE_TOGGLE             2602
#define CWM_LOUPE_TOGGLE2            2603
#define CWM_LOUPE_TOGGLE3            2604
#define CWM_TAKE_SELECTION           2605
#define CWM_ELEMENT_EXTENT           2609
#define CWM_RASTER                   2610
#define CWM_FAST_ACCESS_ON           2611
#define CWM_FAST_ACCESS_OFF          2612
#define CWM_POPUP_MODE               2613
#define CWM_SET_ELEMENT_CHECK        2614
#define CWM_GET_SHEET_FRAME          2615
#define CWM_GET_USER_DATA            2616
#define CWM_SET_USER_DATA            2617
#define CWM_TEMP_DB                  2620
#define CWM_POPUP_SET_VALUE          2623
#define CWM_SET_LAYOUT_MODE          2624
#define CWM_GET_COLOR_TABLE          2625
#define CWM_GET_TEMP_DB              2630
#define CWM_GET_RUNNING_CMD          2634
#define CWM_SET_CMD_FLAG             2635
#define CWM_VIEW_DRAW_MARKED_EX      2638
#define CWM_LOCK_LAYER_PICKER        2639
#define CWM_DRAW_TO_WINDOW           2640
#define CWM_DRAW_TO_WINDOW_EX        2641
#define CWM_VIEW_RECT_TO_PIXELS      2642
#define CWM_SUSPEND_UNDO_PASS        2645
#define CWM_PBOX_ITEM_DATA           2646
#define CWM_CMD_ENABLE               2647
#define CWM_GET_UI_LANGUAGE          2649
#define CWM_SAVE_DRAWING             2650
#define CWM_VIEW_PATH                2651
#define CWM_READ_SUBDB_ELEMENT       2654
#define CWM_GET_SUBDB_NUMBER         2655
#define CWM_VIEW_OPTION              2664
#define CWM_FILE_LINK                2665
#define CWM_INPUT_SCALE              2667
#define CWM_SET_KEEP_ATTR            2668
#define CWM_SET_GROUP_FIND           2669
#define CWM_CLEAR_KEEP_CMD           2670
#define CWM_DIC_FUNCTION             2671

// Database part
#define CWM_DB_FF_TAG                2224
#define CWM_DB_FF_SELECT             2225
#define CWM_DB_SET_SEARCH_FILTER     2226
#define CWM_DB_SET_SEARCH_MODE       2227
#define CWM_DB_GET_SEARCH_MODE       2228
#define CWM_DB_GET_LINK              2229
#define CWM_DB_ADD_ELEMENT           2324
#define CWM_DB_DELETE_ELEMENT        2325
#define CWM_DB_CLEAR_ALL             2327
#define CWM_DB_GET_TAG               2329
#define CWM_DB_SET_TAG               2330
#define CWM_DB_READ_ELEMENT          2331
#define CWM_DB_APPEND_ELEMENT        2332
#define CWM_DB_CHANGE_ELEMENT        2334
#define CWM_DB_MAKE_GROUP            2335
#define CWM_DB_ADD_TO_GROUP          2336
#define CWM_DB_UNGROUP               2339
#define CWM_DB_GET_GROUP_HEADER      2340
#define CWM_DB_APPEND_GROUP          2342
#define CWM_DB_READ_FIRST_MEMBER     2343
#define CWM_DB_NEW_WINDOW            2424
#define CWM_DB_OPEN_FILE             2425
#define CWM_DB_CHECK_MARK            2492
#define CWM_DB_GET_MARK_NUM          2493
#define CWM_DB_CREATE_MARK           2494
#define CWM_DB_DESTROY_MARK          2495
#define CWM_DB_SET_MARK              2496
#define CWM_DB_DEL_MARK              2497
#define CWM_DB_GET_NEXT_MARK         2498
#define CWM_DB_SET_COPY_PARAMS       2499
#define CWM_DB_COPY_MARKED           2500
#define CWM_DB_REPLACE_MARKED        2501
#define CWM_DB_DELETE_MARKED         2502
#define CWM_DB_HILITE_MARKED         2503
#define CWM_DB_UNDO_PASS             2514
#define CWM_DB_UNDO                  2515
#define CWM_DB_REDO                  2516
#define CWM_DB_HILITE_COLOR          2519
#define CWM_DB_COPY_MARKED_EX        2520
#define CWM_DB_REPLACE_MARKED_EX     2521
#define CWM_DB_SET_UNDO_ENABLE       2522
#define CWM_LOCK_VIEW                2526
#define CWM_UNLOCK_VIEW              2527
#define CWM_DB_SET_DRAWING_INFO      2534
#define CWM_DB_GET_DRAWING_INFO      2535
#define CWM_DB_SET_LAYER_INFO        2536
#define CWM_DB_GET_LAYER_INFO        2537
#define CWM_DB_GET_VIEW_DB           2538
#define CWM_DB_NEW_WINDOW_DB         2539
#define CWM_DB_RESET_DB              2540
#define CWM_DB_NOOP                  2541
#define CWM_DB_CLEAR_UNDO            2574
#define CWM_DB_GET_TAG_STRING        2585
#define CWM_DB_SET_TAG_STRING        2586
#define CWM_DB_COPY_ELEMENTS         2606
#define CWM_DB_COPY_ELEMENT          2608
#define CWM_DB_TOLERANCE             2619
#define CWM_DB_READ_NEXT_MEMBER      2621
#define CWM_DB_GET_USED_LAYERS       2622
#define CWM_DB_SET_MODIFIED          2629
#define CWM_DB_GET_LAYER_NAME        2636
#define CWM_DB_SET_LAYER_NAME        2637
#define CWM_DB_GET_EXT_NEXT_MARK     2648
#define CWM_DB_CHANGE_MEMBER         33868

// Parameter-box part
#define CWM_PBOX_OPEN                2504
#define CWM_PBOX_CLOSE               2505
#define CWM_PBOX_SHOW                2506
#define CWM_PBOX_HIDE                2507
#define CWM_PBOX_DISPLAY             2508
#define CWM_PBOX_ADD_PUSH            2509
#define CWM_PBOX_ADD_RADIO           2510
#define CWM_PBOX_ADD_CHECK           2511
#define CWM_PBOX_ADD_LIST            2512
#define CWM_PBOX_ADD_EDIT            2513
#define CWM_PBOX_GET_LABEL           2554
#define CWM_PBOX_NOOP1               2555
#define CWM_PBOX_VALUE               2556
#define CWM_PBOX_VALUE2              2557
#define CWM_PBOX_COMBO_SEL           2558
#define CWM_PBOX_NOOP2               2559
#define CWM_PBOX_ADD_TEXT            2560
#define CWM_PBOX_SET_LABEL           2561
#define CWM_PBOX_ENABLE              2562
#define CWM_PBOX_SET_COLORS          2563
#define CWM_PBOX_PRESS               2591
#define CWM_PBOX_SET_HISTORY_KEY     2618
#define CWM_PBOX_GET_EDIT_TEXT       2626
#define CWM_PBOX_SET_EDIT_WINDOW     2627
#define CWM_PBOX_ADD_COMBO           2628
#define CWM_PBOX_ADD_LIST_ITEM       2656

// Page part (wParam is the sub-function below)
#define CWM_PAGE                     2657

// Settings part
#define CWM_CFG_READ                 2569
#define CWM_CFG_GET_PATH             2570
#define CWM_CFG_READ_KEYS            2572
#define CWM_CFG_WRITE                2598
#define CWM_CFG_WRITE_CMD            2631
#define CWM_CFG_READ_CMD             2632
#define CWM_CFG_GET_PTNSAVE          2633
#define CWM_CFG_GET_SYSTEM           33775
#define CWM_CFG_GET_PROFILE          33776
#define CWM_CFG_WRITE_PROFILE        33777

// Wait request of the interrupt commands
#define CWM_INTERRUPT_WAIT           33770

// Sub-functions of CWM_PAGE (wParam)
#define CWM_PAGE_GET_CURRENT         0
#define CWM_PAGE_SET_CURRENT         1
#define CWM_PAGE_GET_STATE           2
#define CWM_PAGE_SET_STATE           3
#define CWM_PAGE_CHECK               4
#define CWM_PAGE_ADD                 5
#define CWM_PAGE_GET_LAYER_INFO      6
#define CWM_PAGE_SET_LAYER_INFO      7
#define CWM_PAGE_GET_INFO            8
#define CWM_PAGE_SET_INFO            9
#define CWM_PAGE_MODE_PAGE           10
#define CWM_PAGE_MODE_MODEL          11
#define CWM_PAGE_MARK_PAGE           12
#define CWM_PAGE_GET_LEVEL           13
#define CWM_PAGE_GET_DOWN_NEXT       14
#define CWM_PAGE_ZOOM_ELEMENT        15
#define CWM_PAGE_GET_VIEW_MODE       16
#define CWM_PAGE_GET_KIND            17
#define CWM_PAGE_GET_TRANSFORM       18
#define CWM_PAGE_SET_TRANSFORM       19
#define CWM_PAGE_GET_VIEW_RECT       20
#define CWM_PAGE_SET_TRANS_FLAG      21
#define CWM_PAGE_FIND_FRAME          22
#define CWM_PAGE_GET_FIELD1          23
#define CWM_PAGE_CHECK_VIEW          24
#define CWM_PAGE_PARAM_COPY          25
#define CWM_PAGE_ZOOM_RECT           26
#define CWM_PAGE_GET_NEXT            27
#define CWM_PAGE_GET_FIELD5          28

// Main-frame messages that modules also use
#define CWM_CMD_STATE                33769   // wParam command id, lParam 1 started / 0 ended
#define CWM_GET_PANE_WINDOW          33772   // wParam 0 cmd panel, 1 tool panel, 2 app panel, 100 status bar

// ---------------------------------------------------------------------------------------------
// Event bits: the event word of g_cmdEvent, the wait mask and the result of CWM_WAIT_EVENT
#define PEV_END          0x00000001
#define PEV_ESC          0x00000002
#define PEV_TRACK        0x00000010
#define PEV_REDRAW       0x00000020
#define PEV_MOUSEMOVE    0x00000040
#define PEV_UNDO         0x00000080
#define PEV_LDOWN        0x00000100
#define PEV_GETPOS       0x00000200
#define PEV_RDOWN        0x00000400
#define PEV_REDO         0x00000800
#define PEV_GETELEM      0x00001000
#define PEV_PBOX         0x00002000
#define PEV_DDEGET       0x00004000
#define PEV_INFO         0x00008000
#define PEV_GETMARKELEM  0x00020000
#define PEV_LAYER_PICK   0x00040000
#define PEV_GETPOS_FREE  0x00100000
#define PEV_PARASAVE     0x00200000
#define PEV_EBOX_ESC     0x00400000
#define PEV_GROUPPICK    0x00800000
#define PEV_MIDPOINT     0x01000000
#define PEV_LOCKLAYER    0x80000000u

// Parameter-box event kinds carried with PEV_PBOX
#define PBOX_EVENT_PUSH   1
#define PBOX_EVENT_CHECK  16
#define PBOX_EVENT_RADIO  256
#define PBOX_EVENT_LIST   4096
#define PBOX_EVENT_EDIT   65536
#define PBOX_EVENT_COMBO  1048576

// Snap kinds of CmdWaitRequest::snapKinds
#define SNAP_END_OR_CROSS 0x01
#define SNAP_MIDPOINT     0x04
#define SNAP_FREE         0x08
#define SNAP_CENTER       0x10
#define SNAP_END          0x20
#define SNAP_CROSS        0x40
#define SNAP_ON_LINE      0x80

// ---------------------------------------------------------------------------------------------
// Records

// A drawing point: x, y, z.
struct CmdPoint3 {
    double x;
    double y;
    double z;
};
static_assert(sizeof(CmdPoint3) == 24, "CmdPoint3 is three doubles");

// The general request record. Which fields a message reads or writes is stated by its service.
struct CmdRequest {
    HWND     hWnd;        // view window of a few services
    INT_PTR  nPage;       // page number or mode; the target device context of the draw-to-window services
    char*    pText;       // text, file name or buffer
    char*    pText2;      // second text or buffer
    INT32    nMode;       // mode, colour number, flag or operation code
    INT32    nReserved0;
    int*     pnValue;     // int in or out (tolerance requests)
    INT32    nReserved1;
    INT32    nReserved2;
    double*  pdValue1;    // double in or out, for example a scale
    double*  pdValue2;    // double in or out, for example an angle
    HWND     hView;       // the drawing view (or target window) a service works on
    INT_PTR  pElement;    // element, mark, data pointer or int value
    INT_PTR  nFlag;       // int flag or read mode, or an out pointer
    INT_PTR  pMark;       // mark, member list or source database
    INT_PTR  pMember;     // member element or buffer
    INT32    nReserved3;
    INT32    nReserved4;
    CmdPoint3 pt1;
    CmdPoint3 pt2;
    INT_PTR  nArg1;       // further argument: element, buffer, layer, text
    INT_PTR  nArg2;
    INT_PTR  nArg3;
};
static_assert(offsetof(CmdRequest, hWnd) == 0, "CmdRequest layout");
static_assert(offsetof(CmdRequest, nMode) == 4 * sizeof(void*), "CmdRequest layout");
static_assert(offsetof(CmdRequest, pt1) % 8 == 0 && offsetof(CmdRequest, pt2) == offsetof(CmdRequest, pt1) + 24,
              "CmdRequest points are packed doubles");
static_assert(offsetof(CmdRequest, nArg3) + sizeof(INT_PTR) == sizeof(CmdRequest), "CmdRequest has no tail");
#ifdef _WIN64
static_assert(sizeof(CmdRequest) == 192, "CmdRequest size on 64-bit");
static_assert(offsetof(CmdRequest, hView) == 72 && offsetof(CmdRequest, pt1) == 120, "CmdRequest offsets on 64-bit");
#endif

// The record of CWM_PAGE has the general layout.
typedef CmdRequest CmdPageRequest;

// The record of the settings messages. Texts are zero-terminated; an out buffer holds 257 bytes
// unless the message gives a size.
struct CmdConfigRequest {
    char*   pszKey;         // key (command ini) or section (profile messages)
    char*   pszDefault;     // default text (command ini) or key (profile messages)
    char*   pszSection;     // section; out path; out buffer; profile default or value
    char*   pszKeyOrValue;  // key; value; out buffer; section (CWM_CFG_READ_KEYS); file (profile write)
    char*   pszFile;        // file name of CWM_CFG_GET_PROFILE
    INT32   nReserved[5];
    INT_PTR pValueOrSize;   // out buffer (CWM_CFG_READ), value (CWM_CFG_WRITE), buffer size (CWM_CFG_GET_PROFILE)
};
static_assert(offsetof(CmdConfigRequest, pszFile) == 4 * sizeof(void*), "CmdConfigRequest layout");
static_assert(offsetof(CmdConfigRequest, pValueOrSize) % sizeof(INT_PTR) == 0, "CmdConfigRequest layout");
#ifdef _WIN64
static_assert(sizeof(CmdConfigRequest) == 72, "CmdConfigRequest size on 64-bit");
#endif

// The record of CWM_DIC_FUNCTION (wParam the function). The host moves the fields a function
// takes into the engine's dictionary request and writes the function's results back; the two
// text areas are handed to the engine by address, their use is the engine's.
struct DicRequest {
    BYTE    moduleBytes[8]; // the module's own bytes
    INT32   nKind;          // kind or count, in and out
    INT32   nReserved0;
    INT_PTR pText;          // a text pointer, or an int out value
    INT32   nParam;
    INT32   nReserved1;
    char    text1[356];
    char    text2[262];
    double  dValue1;        // in and out
    double  dValue2;        // in and out
    double  dResult;        // out
    BYTE    reserved[16];
    INT32   nCode;          // code or value passed by value
    INT32   nCode2;
};
static_assert(offsetof(DicRequest, nKind) == 8, "DicRequest layout");
static_assert(offsetof(DicRequest, text2) == offsetof(DicRequest, text1) + 356, "DicRequest text areas");
static_assert(offsetof(DicRequest, dValue1) % 8 == 0 && offsetof(DicRequest, dResult) == offsetof(DicRequest, dValue1) + 16,
              "DicRequest doubles");
static_assert(offsetof(DicRequest, nCode2) + sizeof(INT32) == sizeof(DicRequest), "DicRequest has no tail");
#ifdef _WIN64
static_assert(offsetof(DicRequest, pText) == 16 && offsetof(DicRequest, text1) == 32 &&
              offsetof(DicRequest, dValue1) == 656 && offsetof(DicRequest, nCode) == 696 && sizeof(DicRequest) == 704,
              "DicRequest offsets on 64-bit");
#endif

// The wait request of CWM_WAIT_EVENT and CWM_INTERRUPT_WAIT.
struct CmdWaitRequest {
    BYTE      moduleBytes[7]; // the module's own bytes; never touched
    BYTE      snapKinds;      // snap kinds the command accepts (0 = all)
    CmdPoint3 pt;             // returned point
    INT_PTR   result;         // returned element, mark, address of the DDE text, or layer
    INT32     nReserved;      // never touched
    INT32     itemKind;       // parameter-box event kind
    INT_PTR   itemValue;      // parameter-box value (number, selection or address of a text)
    INT32     itemId;         // parameter-box item id, or the page of a layer pick
};
static_assert(offsetof(CmdWaitRequest, snapKinds) == 7, "CmdWaitRequest layout");
static_assert(offsetof(CmdWaitRequest, pt) == 8, "CmdWaitRequest layout");
static_assert(offsetof(CmdWaitRequest, result) == 32, "CmdWaitRequest layout");
#ifdef _WIN64
static_assert(offsetof(CmdWaitRequest, itemKind) == 44 && offsetof(CmdWaitRequest, itemValue) == 48 &&
              offsetof(CmdWaitRequest, itemId) == 56 && sizeof(CmdWaitRequest) == 64,
              "CmdWaitRequest offsets on 64-bit");
#endif

// The record of the parameter-box item messages.
//
// Classic controls ("PBox_Push", "PBox_Radio", "PBox_Check", "PBox_Text", "PBox_Edit",
// "Qvex_Edit", "PBox_List", "PBox_Combo") made by a module with CreateWindowEx:
// - The creation parameter names the item: a PBoxRequest whose `box` and `id` are the box and
//   the item id. Without one the control takes the box and item being built by the host.
//   A bad box, an unknown id, an item of another kind or an unreadable record leave the control
//   unbound: it paints its window text and reports nothing.
// - A bound control is recorded in its item: setting the label, the edit text, the enabled
//   state, the value and pressing the item act on it; closing the box destroys it. A control
//   kept after its box was closed stays unbound, also when the box is opened again.
// - "PBox_Text" shows no item and paints in the default text colour.
// - Radio: a click right of the last option takes the last option; there are never more
//   options than pixels of width.
// - Only controls of the right-click popup's copy of the docked box write their values through
//   to the docked box; a control of any other box changes only its own item.
struct PBoxRequest {
    INT32   box;            // box number
    INT32   id;             // item id
    char*   text;           // text in or out: label, edit text, history key, calculator title, stack text
    INT32   flag;           // 0 get / non-zero set; enabled state; text colour; cut-history-key flag
    INT32   nReserved0;
    INT_PTR pValue;         // pointer to an int32 value in or out, or the value itself
    INT32   nReserved1[4];
    INT_PTR aux;            // background colour; calculator kind; list mode; drawing routine; stack kind
    INT32   aux2;           // stack entry value
    INT32   nReserved2[14];
    INT32   addBox;         // box of the add messages and of CWM_PBOX_DISPLAY
    INT32   addId;          // id of the new item; box width for CWM_PBOX_DISPLAY
    INT_PTR addLabel;       // label of the new item; box height for CWM_PBOX_DISPLAY
    INT32   x, y, cx, cy;   // rectangle of the new item
    INT_PTR addValue;       // option count, initial state or selection; initial text of a combo item
};
static_assert(offsetof(PBoxRequest, text) == 8, "PBoxRequest layout");
static_assert(offsetof(PBoxRequest, pValue) % sizeof(INT_PTR) == 0, "PBoxRequest layout");
static_assert(offsetof(PBoxRequest, addValue) + sizeof(INT_PTR) == sizeof(PBoxRequest), "PBoxRequest has no tail");
#ifdef _WIN64
static_assert(offsetof(PBoxRequest, flag) == 16 && offsetof(PBoxRequest, pValue) == 24 &&
              offsetof(PBoxRequest, aux) == 48 && offsetof(PBoxRequest, addBox) == 116 &&
              offsetof(PBoxRequest, addLabel) == 128 && offsetof(PBoxRequest, x) == 136 &&
              sizeof(PBoxRequest) == 160, "PBoxRequest offsets on 64-bit");
#endif
// aux carries the owner-drawn list's drawing routine (CWM_PBOX_ADD_LIST_ITEM), so it is
// pointer-sized; aux2 moves up by four bytes, addBox and the fields after it keep their places.
static_assert(sizeof(PBoxRequest::aux) == sizeof(void*), "PBoxRequest aux holds a routine");
static_assert(offsetof(PBoxRequest, aux) % sizeof(INT_PTR) == 0 && offsetof(PBoxRequest, aux2) > offsetof(PBoxRequest, aux),
              "PBoxRequest layout");
static_assert(offsetof(PBoxRequest, addLabel) % sizeof(INT_PTR) == 0, "PBoxRequest layout");
#ifdef _WIN64
static_assert(offsetof(PBoxRequest, aux2) == 56 && offsetof(PBoxRequest, addId) == 120 &&
              offsetof(PBoxRequest, cy) == 148 && offsetof(PBoxRequest, addValue) == 152,
              "PBoxRequest offsets on 64-bit");
#endif

// The shared event record: one pending event written by the input sources, read and cleared by
// the wait loops. Defined with the drawing views' input.
struct CmdEvent {
    INT32   event;          // the pending PEV_ bit, 0 = none
    INT32   mask;           // PEV_ bits the waiting command accepts, plus the mode bits
    INT32   pboxKind;       // parameter-box event kind
    INT32   pboxId;         // parameter-box item id
    INT_PTR pboxValue;      // parameter-box value: number, selection or address of a text
    INT32   tempPointMode;  // the temporary point dialog follows each snapped point
};
static_assert(offsetof(CmdEvent, event) == 0 && offsetof(CmdEvent, mask) == 4, "CmdEvent layout");
extern CmdEvent g_cmdEvent;

// ---------------------------------------------------------------------------------------------
// Entry points of a command module, looked up by name.
typedef int (WINAPI *StartCmdProc)(HWND hWndMain, LPSTR args);            // "StartCmd" (required)
typedef int (WINAPI *CwCmdSaveFgProc)(void);                              // "CwCmdSaveFg"
typedef int (WINAPI *CwCmdVerProc)(void);                                 // "CwCmdVer"
typedef int (WINAPI *LoadingDBProc)(HWND hWndMain, LPCSTR path, void* db);  // "LoadingDB", "Jwc_LoadingDB"
typedef int (WINAPI *LoadingDBInfoProc)(HWND hWndMain, LPCSTR path, void* db,
                                        void* drawingInfo, void* layerBlock); // "LoadingDB_Info"

