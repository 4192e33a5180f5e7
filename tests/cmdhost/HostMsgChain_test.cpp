/*
 * Tests how the command host sends its host messages to service handlers. Each family of messages
 * has its own table, and Find maps a family to its table before calling FindHostMsg. The tests
 * check which handler each message reaches and that no message appears in two tables. They check
 * how CCadSysCmd::ProcessWindowMessage answers for its own families and that RunHostEntry checks
 * the argument record before calling the service. A final test checks that the lookup returns the
 * same entry as a linear walk of a table would.
 */
#include "common/TestCommon.h"

#include <string>
#include <vector>

#include "cmdhost/CadSysCmd.h"
#include "cmdhost/CmdWait.h"
#include "cmdhost/ConfigServices.h"
#include "cmdhost/DbPartServices.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/GroupServices.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/HostMsgTable.h"
#include "cmdhost/HostOwnServices.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/UndoServices.h"
#include "cmdhost/ViewServices.h"
#include "pbox/PBoxServices.h"

namespace {

// One value per host message table, used only to choose the table in Find.
enum class Map { Own, Wait, Db, Pbox, Config };

// Returns the entry for msg in the chosen table, or null when that table has no such message.
const HostMsgEntry* Find(Map map, UINT msg)
{
    size_t count = 0;
    const HostMsgEntry* table = nullptr;
    switch (map) {
    case Map::Own: table = SysCmdEntries(&count); break;
    case Map::Wait: table = WaitEntries(&count); break;
    case Map::Db: table = DbEntries(&count); break;
    case Map::Pbox: table = PboxEntries(&count); break;
    case Map::Config: table = ConfigEntries(&count); break;
    }
    return FindHostMsg(table, count, msg);
}

// Host messages and the map and handler each reaches; every message is in exactly one map.
TEST(HostMsgChain, MessagesReachTheirHandlers)
{
    struct Case {
        UINT msg;
        Map map;
        HostService service;
    };
    // Each row names the one table that must hold the message and the handler its entry must point
    // to. Two view-draw messages share one handler.
    const Case cases[] = {
        {CWM_CMD_ABORT, Map::Own, HostCmdAbort},
        {CWM_WAIT_CLEAR_MASK, Map::Wait, ServeWaitClearMask},
        {CWM_WAIT_ADD_MASK, Map::Wait, ServeWaitAddMask},
        {CWM_WAIT_EVENT, Map::Wait, ServeWaitEvent},
        {CWM_SET_PROMPT, Map::Own, ServeSetPrompt},
        {CWM_VIEW_DRAW_MARKED, Map::Own, ServeViewDrawMarked},
        {CWM_VIEW_DRAW_MARKED_ALT, Map::Own, ServeViewDrawMarked},
        {CWM_EXEC_COMMAND, Map::Own, HostExecCommand},
        {CWM_NOOP1, Map::Own, HostNoop},
        {CWM_TAKE_SELECTION, Map::Own, HostTakeSelection},
        {CWM_GET_RUNNING_CMD, Map::Own, HostGetRunningCmd},
        {CWM_SET_CMD_FLAG, Map::Own, HostSetCmdFlag},
        {CWM_SUSPEND_UNDO_PASS, Map::Own, ServeSuspendUndoPass},
        {CWM_DB_ADD_ELEMENT, Map::Db, ServeDbAddElement},
        {CWM_DB_OPEN_FILE, Map::Db, ServeDbOpenFile},
        {CWM_DB_NOOP, Map::Db, HostNoop},
        {CWM_DB_UNDO, Map::Db, ServeDbUndo},
        {CWM_DB_CHANGE_MEMBER, Map::Db, ServeDbChangeMember},
        {CWM_PBOX_OPEN, Map::Pbox, OpenPBox},
        {CWM_PBOX_NOOP1, Map::Pbox, HostNoop},
        {CWM_PBOX_ADD_LIST_ITEM, Map::Pbox, AddPBoxOwnerDrawList},
        {CWM_CFG_READ, Map::Config, ServeCfgRead},
        {CWM_CFG_GET_SYSTEM, Map::Config, ServeCfgGetSystem},
        {CWM_CFG_WRITE_PROFILE, Map::Config, ServeCfgWriteProfile},
    };
    // Every message is looked up in all five tables, so an entry in a second table fails even when
    // the expected one is right.
    const Map maps[] = {Map::Own, Map::Wait, Map::Db, Map::Pbox, Map::Config};
    for (const Case& c : cases) {
        for (Map m : maps) {
            const HostMsgEntry* e = Find(m, c.msg);
            if (m == c.map) {
                ASSERT_NE(nullptr, e) << c.msg;
                EXPECT_EQ(c.service, e->service) << c.msg;
            } else {
                EXPECT_EQ(nullptr, e) << c.msg << " also in another map";
            }
        }
    }
}

TEST(HostMsgChain, FamiliesAreCompleteAndDisjoint)
{
    size_t own = 0, wait = 0, db = 0, pbox = 0, config = 0;
    SysCmdEntries(&own);
    WaitEntries(&wait);
    DbEntries(&db);
    PboxEntries(&pbox);
    ConfigEntries(&config);
    // The own and wait tables are counted together against one total.
    EXPECT_EQ(98u, own + wait);
    EXPECT_EQ(64u, db);
    EXPECT_EQ(26u, pbox);
    EXPECT_EQ(10u, config);
    std::vector<UINT> all;
    for (auto get : {SysCmdEntries, WaitEntries, DbEntries, PboxEntries, ConfigEntries}) {
        size_t n = 0;
        const HostMsgEntry* t = get(&n);
        for (size_t i = 0; i < n; ++i) {
            // Each message is compared with every one seen before it, in earlier tables and
            // earlier in the same table, so a duplicate inside one table fails too.
            for (UINT seen : all)
                EXPECT_NE(seen, t[i].msg);
            all.push_back(t[i].msg);
        }
    }
}

// The interface object itself: what it handles and the results of the map's own rules.
TEST(HostMsgChain, InterfaceObjectHandlesItsFamiliesOnly)
{
    CCadSysCmd sys;
    struct Case {
        UINT msg;
        WPARAM w;
        LPARAM l;
        BOOL handled;
        LRESULT result;
    };
    const Case cases[] = {
        {CWM_NOOP1, 0, 0, TRUE, 1},
        {CWM_DB_NOOP, 0, 0, TRUE, 1},
        {CWM_PBOX_NOOP2, 0, 0, TRUE, 1},
        {CWM_CMD_ENABLE, 1, 0, TRUE, 1},
        {CWM_PAGE, 28, 0, TRUE, 0},
        {CWM_PAGE, 29, 0, FALSE, 0},      // no such sub-function: falls through the chain
        {2423, 0, 0, FALSE, 0},           // between two families
        {CWM_INTERRUPT_WAIT, 0, 0, FALSE, 0},  // the interrupt object's, after this one
        {CWM_CMD_STATE, 1, 1, FALSE, 0},  // the frame's own
    };
    for (const Case& c : cases) {
        // -7 is preset so that a handled message that does not set the result would be seen. The
        // result is only checked for handled rows.
        LRESULT r = -7;
        EXPECT_EQ(c.handled, sys.ProcessWindowMessage(nullptr, c.msg, c.w, c.l, r, 0)) << c.msg;
        if (c.handled) {
            EXPECT_EQ(c.result, r) << c.msg;
        }
    }
    LRESULT r = 0;
    EXPECT_FALSE(sys.ProcessWindowMessage(nullptr, CWM_NOOP1, 0, 0, r, 1));  // other map ids
    // Enable: wParam 1 reads without changing; anything else sets.
    EXPECT_TRUE(sys.ProcessWindowMessage(nullptr, CWM_CMD_ENABLE, 0, 0, r, 0));
    // wParam 0 sets the flag from lParam, here 0.
    EXPECT_EQ(0, sys.m_bEnabled);
    // wParam 1 only reads: the reply is the current 0 and lParam 5 is not stored.
    sys.ProcessWindowMessage(nullptr, CWM_CMD_ENABLE, 1, 5, r, 0);
    EXPECT_EQ(0, r);
    EXPECT_EQ(0, sys.m_bEnabled);
}

// Counts service calls. CountCall returns the new count, so one call returns 1.
int g_calls = 0;
LRESULT CountCall(HWND, WPARAM, LPARAM) { return ++g_calls; }

// A refused record never reaches the service; a good one does.
TEST(HostMsgChain, AdaptersCheckTheRecordBeforeTheService)
{
    // Two committed pages. The second is made inaccessible, so any read or write that goes past
    // the first page's end is caught by the checks.
    BYTE* pages = static_cast<BYTE*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(nullptr, pages);
    DWORD old = 0;
    VirtualProtect(pages + 4096, 4096, PAGE_NOACCESS, &old);
    BYTE* edge = pages + 4096;  // the first byte that cannot be touched
    // Eight 'a' bytes run right up to the locked page with no terminator inside readable memory.
    char* unterminated = reinterpret_cast<char*>(edge - 8);
    memset(unterminated, 'a', 8);
    // A short terminated text 40 bytes before the edge, well inside readable memory.
    char* shortText = reinterpret_cast<char*>(edge - 40);
    strcpy(shortText, "ok");
    CmdRequest good = {};
    // Static storage leaves byte 300 as zero, so this is a terminated 300-character text, longer
    // than the 259 allowed below.
    static char text300[301];
    memset(text300, 'x', 300);

    struct Case {
        ArgKind kind;
        size_t size;
        LPARAM lParam;
        bool called;
    };
    // Null, a low address and records that cross the edge by even one byte are refused. A record
    // that ends exactly at the edge passes. Value and TextOrNull with a null pointer go straight
    // to the service.
    const Case cases[] = {
        {ArgKind::Request, 0, reinterpret_cast<LPARAM>(&good), true},
        {ArgKind::Request, 0, 0, false},
        {ArgKind::Request, 0, 0x1234, false},
        {ArgKind::Request, 0, reinterpret_cast<LPARAM>(edge - 16), false},
        {ArgKind::PBoxReq, 0, reinterpret_cast<LPARAM>(edge - sizeof(PBoxRequest) + 1), false},
        {ArgKind::PBoxReq, 0, reinterpret_cast<LPARAM>(edge - sizeof(PBoxRequest)), true},
        {ArgKind::WaitReq, 0, reinterpret_cast<LPARAM>(edge - 8), false},
        {ArgKind::Text, 259, reinterpret_cast<LPARAM>(shortText), true},
        {ArgKind::Text, 259, reinterpret_cast<LPARAM>(unterminated), false},
        {ArgKind::Text, 259, reinterpret_cast<LPARAM>(text300), false},
        {ArgKind::Text, 259, 0, false},
        {ArgKind::TextOrNull, 259, 0, true},
        {ArgKind::OutBlock, 4223, reinterpret_cast<LPARAM>(edge - 4222), false},
        {ArgKind::InBlock, 32, reinterpret_cast<LPARAM>(edge - 32), true},
        {ArgKind::Value, 0, 0x1234, true},
    };
    for (const Case& c : cases) {
        g_calls = 0;
        // 9999 is just a message number for this one entry; the kind and size select the check.
        HostMsgEntry entry = {9999, c.kind, c.size, CountCall};
        const LRESULT r = RunHostEntry(entry, nullptr, 0, c.lParam);
        EXPECT_EQ(c.called ? 1 : 0, g_calls) << static_cast<int>(c.kind) << " " << c.lParam;
        // A refused record never reaches the service and the adapter returns 0, while a call
        // returns CountCall's 1.
        EXPECT_EQ(c.called ? 1 : 0, r);
    }
    // A path buffer: wParam 0 asks for a 260-byte out buffer, anything else gives a text.
    struct PathCase {
        WPARAM w;
        LPARAM lParam;
        bool called;
    };
    // With wParam 0 a buffer of MAX_PATH bytes ending at the edge passes, but one with only 100
    // bytes left is refused. A nonzero wParam checks a text instead.
    const PathCase paths[] = {
        {0, reinterpret_cast<LPARAM>(edge - MAX_PATH), true},
        {0, reinterpret_cast<LPARAM>(edge - 100), false},
        {1, reinterpret_cast<LPARAM>(shortText), true},
        {1, reinterpret_cast<LPARAM>(text300), false},
    };
    for (const PathCase& c : paths) {
        g_calls = 0;
        HostMsgEntry entry = {9999, ArgKind::PathBuffer, MAX_PATH, CountCall};
        RunHostEntry(entry, nullptr, c.w, c.lParam);
        EXPECT_EQ(c.called ? 1 : 0, g_calls) << c.w << " " << c.lParam;
    }
    // Releasing the whole reservation frees both pages, including the locked one.
    VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace

// The look-up answers as a walk of the table would: the first entry of a message, none
// for a number between or beyond the entries, for a dense table and for a sparse one.
TEST(HostMsgChain, LookUpAnswersAsAWalk)
{
    // Static, as the host's tables are: an index is made once per table.
    static const HostMsgEntry dense[] = {
        {2300, ArgKind::None, 0, nullptr}, {2302, ArgKind::Value, 0, nullptr},
        {2302, ArgKind::Text, 0, nullptr}, {2310, ArgKind::None, 0, nullptr},
    };
    // An unsorted table with a duplicate 10, so a message found here must still be its first
    // entry.
    static const HostMsgEntry sparse[] = {
        {10, ArgKind::None, 0, nullptr}, {60000, ArgKind::Value, 0, nullptr}, {10, ArgKind::Text, 0, nullptr},
    };
    // 2302 must give dense[1] and not the later dense[2]. Gaps and numbers past either end give
    // null. A count of 3 leaves dense[3] out of the search.
    const struct {
        const HostMsgEntry* table;
        size_t count;
        UINT msg;
        const HostMsgEntry* expected;
    } cases[] = {
        {dense, 4, 2300, &dense[0]}, {dense, 4, 2302, &dense[1]}, {dense, 4, 2310, &dense[3]},
        {dense, 4, 2301, nullptr},   {dense, 4, 2299, nullptr},   {dense, 4, 2311, nullptr},
        {dense, 4, 0, nullptr},      {dense, 3, 2310, nullptr},   {sparse, 3, 10, &sparse[0]},
        {sparse, 3, 60000, &sparse[1]}, {sparse, 3, 11, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FindHostMsg(c.table, c.count, c.msg)) << "message " << c.msg << " of " << c.count;
}
