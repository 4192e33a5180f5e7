#include "cmdhost/ServicesFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "cmdhost/CmdFileRequest.h"
#include "cmdhost/ElementServices.h"
#include "cmdhost/ViewServices.h"
#include "common/MainWindows.h"
#include "view/ViewList.h"

using servicetest::ServicesTest;

namespace {

using ElementServicesTest = ServicesTest;

bool HasText(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

}  // namespace

// Every change a module makes through the element, undo and drawing services marks the drawing
// modified, so that no change can be closed without the save question.
TEST_F(ElementServicesTest, EveryChangeMarksTheDrawingModified)
{
    struct Case {
        const char* name;
        std::function<LRESULT(ElementServicesTest&, HWND, ElementRecord*)> run;
    } cases[] = {
        {"add", [](ElementServicesTest& t, HWND, ElementRecord*) { return LRESULT(t.Add(Line(0, 0, 5, 5)) != nullptr); }},
        {"append",
         [](ElementServicesTest& t, HWND v, ElementRecord*) {
             ElementRecord r = Line(1, 1, 2, 2);
             CmdRequest req = Req(v);
             req.nArg1 = reinterpret_cast<INT_PTR>(&r);
             return t.Send(CWM_DB_APPEND_ELEMENT, 0, &req);
         }},
        {"change",
         [](ElementServicesTest& t, HWND v, ElementRecord* e) {
             ElementRecord r = Line(3, 3, 4, 4);
             CmdRequest req = Req(v, e);
             req.nArg1 = reinterpret_cast<INT_PTR>(&r);
             return t.Send(CWM_DB_CHANGE_ELEMENT, 0, &req);
         }},
        {"delete",
         [](ElementServicesTest& t, HWND v, ElementRecord* e) {
             CmdRequest req = Req(v, e);
             return t.Send(CWM_DB_DELETE_ELEMENT, 0, &req);
         }},
        {"delete marked",
         [](ElementServicesTest& t, HWND v, ElementRecord* e) {
             ElementMark* mark = MZioCreateMark(Db(v));
             MZioSetMark(e, mark);
             LRESULT r = t.Send(CWM_DB_DELETE_MARKED, 0, mark);
             MZioDestroyMark(mark);
             return r;
         }},
        {"user data",
         [](ElementServicesTest& t, HWND, ElementRecord* e) {
             BYTE data[256] = {1, 2, 3};
             return SendMessageA(t.Main(), CWM_SET_USER_DATA, reinterpret_cast<WPARAM>(e), reinterpret_cast<LPARAM>(data));
         }},
        {"undo", [](ElementServicesTest& t, HWND, ElementRecord*) { return t.Send(CWM_DB_UNDO); }},
        {"redo",
         [](ElementServicesTest& t, HWND v, ElementRecord*) {
             t.Send(CWM_DB_UNDO);
             Saved(v);
             return t.Send(CWM_DB_REDO);
         }},
        {"drawing information",
         [](ElementServicesTest& t, HWND, ElementRecord*) {
             std::vector<char> info(sizeof(DrawingInfo));
             t.Send(CWM_DB_GET_DRAWING_INFO, 0, info.data());
             return t.Send(CWM_DB_SET_DRAWING_INFO, 0, info.data());
         }},
        {"clear all",
         [](ElementServicesTest& t, HWND, ElementRecord*) {
             testutil::BoxAnswerer ok("全消去設定");
             return t.Send(CWM_DB_CLEAR_ALL);
         }},
    };
    for (const Case& c : cases) {
        HWND view = NewDrawing();
        ASSERT_NE(nullptr, view);
        ElementRecord* e = Add(Line(0, 0, 10, 10));
        ASSERT_NE(nullptr, e);
        CmdRequest pass = Req(view);
        Send(CWM_DB_UNDO_PASS, 0, &pass);
        Saved(view);
        EXPECT_NE(0, c.run(*this, view, e)) << c.name;
        EXPECT_EQ(1, Modified(view)) << c.name;
        TearDown();
        SetUp();
    }
}

// A record with a type the engine does not keep, a layer outside 0..1023 or a page outside
// 0..256, or one for a page that may not be written, is refused: nothing is added, the drawing
// is not marked modified, and the page faults are told to the user.
TEST_F(ElementServicesTest, RefusedRecordsChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(ElementRecord&)> spoil;
        bool readOnlyPage0;
        const char* boxTitle;  // the message the user sees, or null
        const char* boxText;
    } cases[] = {
        {"type 0", [](ElementRecord& r) { r.type = 0; }, false, nullptr, nullptr},
        {"type 99", [](ElementRecord& r) { r.type = 99; }, false, nullptr, nullptr},
        {"layer -1", [](ElementRecord& r) { r.layer = -1; }, false, nullptr, nullptr},
        {"layer 1024", [](ElementRecord& r) { r.layer = 1024; }, false, nullptr, nullptr},
        {"page 257", [](ElementRecord& r) { r.page = 257; }, false, "エラー", "[257]"},
        {"page -1", [](ElementRecord& r) { r.page = -1; }, false, "エラー", "[-1]"},
        {"read-only page", [](ElementRecord&) {}, true, "要素チェック", "参照"},
    };
    for (const Case& c : cases) {
        for (bool append : {false, true}) {
            HWND view = NewDrawing();
            ASSERT_NE(nullptr, view);
            if (c.readOnlyPage0)
                ReadOnlyPage(view, 0);
            g_readOnlyMsgArmed = 1;
            ElementRecord r = Line(0, 0, 1, 1);
            c.spoil(r);
            LRESULT result;
            {
                testutil::BoxAnswerer error("エラー");
                testutil::BoxAnswerer readOnly("要素チェック");
                if (append) {
                    CmdRequest req = Req(view);
                    req.nArg1 = reinterpret_cast<INT_PTR>(&r);
                    result = Send(CWM_DB_APPEND_ELEMENT, 0, &req);
                } else {
                    result = Send(CWM_DB_ADD_ELEMENT, 0, &r);
                }
                std::vector<std::string> texts = error.Texts();
                std::vector<std::string> more = readOnly.Texts();
                texts.insert(texts.end(), more.begin(), more.end());
                if (c.boxTitle)
                    EXPECT_TRUE(HasText(texts, c.boxText)) << c.name;
                else
                    EXPECT_TRUE(texts.empty()) << c.name;
            }
            EXPECT_EQ(0, result) << c.name << (append ? " (append)" : " (add)");
            EXPECT_EQ(0, Count(view)) << c.name;
            EXPECT_EQ(0, Modified(view)) << c.name;
            TearDown();
            SetUp();
        }
    }
}

// Within one command the read-only message is shown once; the next command shows it again.
TEST_F(ElementServicesTest, ReadOnlyMessageOncePerCommand)
{
    HWND view = NewDrawing();
    ReadOnlyPage(view, 0);
    testutil::BoxAnswerer box("要素チェック");
    EXPECT_EQ(nullptr, Add(Line(0, 0, 1, 1)));
    EXPECT_EQ(nullptr, Add(Line(0, 0, 1, 1)));
    Sleep(100);
    EXPECT_EQ(1u, box.Texts().size());
    g_readOnlyMsgArmed = 1;  // the executor re-arms it for every command
    EXPECT_EQ(nullptr, Add(Line(0, 0, 1, 1)));
    Sleep(100);
    EXPECT_EQ(2u, box.Texts().size());
}

// The add resets the z values of a line in the module's own record, unless the module asked to
// keep its attributes.
TEST_F(ElementServicesTest, AddResetsAttributeFieldsUnlessKept)
{
    NewDrawing();
    ElementRecord r = Line(0, 0, 1, 1);
    ASSERT_NE(0, Send(CWM_DB_ADD_ELEMENT, 0, &r));
    EXPECT_EQ(0.0, r.line.z1);
    EXPECT_EQ(0.0, r.line.z2);
    Send(CWM_SET_KEEP_ATTR, 1);
    ElementRecord kept = Line(0, 0, 1, 1);
    ASSERT_NE(0, Send(CWM_DB_ADD_ELEMENT, 0, &kept));
    EXPECT_EQ(5.0, kept.line.z1);
    EXPECT_EQ(7.0, kept.line.z2);
    Send(CWM_SET_KEEP_ATTR, 0);
}

// A change overlays only the element data: the engine keeps the links and display flags. A
// box element read back and sent unchanged carries the engine's own data block, which the host
// must not free; a block of the module's own is the host's to free once the engine copied it.
TEST_F(ElementServicesTest, ChangeFreesOnlyTheModulesOwnBlock)
{
    HWND view = NewDrawing();
    ElementRecord box;
    std::memset(static_cast<void*>(&box), 0, sizeof box);
    box.type = ELT_BOX;
    box.box.x2 = box.box.y2 = 10.0;
    HGLOBAL mine = GlobalAlloc(GMEM_MOVEABLE, 32);
    box.box.data = mine;
    box.box.dataSize = 32;
    ElementRecord* e = Add(box);
    ASSERT_NE(nullptr, e);
    e->displayFlags = 1;

    // Read the element as a module does: the buffer holds the engine's handle.
    ElementRecord read;
    CmdRequest req = Req(view, e);
    req.nArg1 = reinterpret_cast<INT_PTR>(&read);
    ASSERT_EQ(reinterpret_cast<LRESULT>(e), Send(CWM_DB_READ_ELEMENT, 0, &req));
    HGLOBAL engines = read.box.data;
    ASSERT_NE(nullptr, engines);
    ASSERT_NE(mine, engines);
    read.box.x2 = 20.0;
    req.nArg1 = reinterpret_cast<INT_PTR>(&read);
    EXPECT_EQ(1, Send(CWM_DB_CHANGE_ELEMENT, 0, &req));
    EXPECT_NE(0u, GlobalSize(engines)) << "the engine's block was freed by the host";
    EXPECT_EQ(20.0, e->box.x2);
    EXPECT_EQ(1, e->displayFlags) << "display flags are the engine's";

    // A new block of the module's own: the engine keeps a copy, the host frees the original.
    HGLOBAL fresh = GlobalAlloc(GMEM_MOVEABLE, 32);
    read.box.data = fresh;
    EXPECT_EQ(1, Send(CWM_DB_CHANGE_ELEMENT, 0, &req));
    EXPECT_NE(fresh, e->box.data);
    EXPECT_NE(0u, GlobalSize(e->box.data));
    EXPECT_EQ(0u, GlobalSize(fresh)) << "the module's block was not freed";
    GlobalFree(mine);
}

// Highlight and unhighlight cover the same group kinds: a type-70 group whose members include a
// nested group of two is marked whole and cleared whole.
TEST_F(ElementServicesTest, UnhighlightClearsEveryMemberTheHighlightMarked)
{
    HWND view = NewDrawing();
    DrawingDb* db = Db(view);
    for (int kind : {ELT_GROUP3, ELT_GROUP}) {
        ElementRecord head;
        std::memset(static_cast<void*>(&head), 0, sizeof head);
        head.type = static_cast<int16_t>(kind);
        ElementRecord* group = MZioAppendElement(&head, db);
        ASSERT_NE(nullptr, group);
        ElementRecord line = Line(0, 0, 1, 1);
        ElementRecord nestedHead = head;
        nestedHead.type = ELT_GROUP;
        std::vector<ElementRecord*> members;
        members.push_back(MZioAppendMemberElement(&line, group, db));
        ElementRecord* nested = MZioAppendMemberElement(&nestedHead, group, db);
        members.push_back(nested);
        members.push_back(MZioAppendMemberElement(&line, nested, db));
        members.push_back(MZioAppendMemberElement(&line, nested, db));
        members.push_back(MZioAppendMemberElement(&line, group, db));
        for (ElementRecord* m : members)
            ASSERT_NE(nullptr, m);

        Send(CWM_DB_HILITE_COLOR, 0, 7);
        EXPECT_EQ(1, Send(CWM_HILITE_ELEMENT, 0, group));
        EXPECT_EQ(1, group->displayFlags & 1);
        for (ElementRecord* m : members) {
            EXPECT_EQ(1, m->displayFlags & 1) << "group " << kind;
            EXPECT_EQ(7, m->hiliteColor);
        }
        EXPECT_EQ(1, Send(CWM_UNHILITE_ELEMENT, 0, group));
        EXPECT_EQ(0, group->displayFlags & 1);
        for (ElementRecord* m : members)
            EXPECT_EQ(0, m->displayFlags & 1) << "group " << kind;
    }
    EXPECT_EQ(0, Send(CWM_HILITE_ELEMENT, 0, LPARAM(0)));
    ElementRecord notAnElement = Line(0, 0, 1, 1);
    EXPECT_EQ(0, Send(CWM_HILITE_ELEMENT, 0, &notAnElement));
}

// A delete refused by the page check leaves the element in the drawing; a marked set with one
// element on a refused page is deleted not at all.
TEST_F(ElementServicesTest, RefusedDeletesKeepEveryElement)
{
    HWND view = NewDrawing();
    ElementRecord* a = Add(Line(0, 0, 1, 1));
    ElementRecord* b = Add(Line(0, 0, 2, 2));
    ASSERT_TRUE(a && b);
    Saved(view);
    ReadOnlyPage(view, 0);
    testutil::BoxAnswerer box("要素チェック");
    CmdRequest req = Req(view, a);
    EXPECT_EQ(0, Send(CWM_DB_DELETE_ELEMENT, 0, &req));
    ElementMark* mark = MZioCreateMark(Db(view));
    MZioSetMark(a, mark);
    MZioSetMark(b, mark);
    EXPECT_EQ(0, Send(CWM_DB_DELETE_MARKED, 0, mark));
    MZioDestroyMark(mark);
    EXPECT_EQ(2, Count(view));
    EXPECT_EQ(0, Modified(view));

    // A request for another window than a drawing view is refused.
    req.hView = Main();
    SetPageBit(Db(view)->pageState.pageDetectMask, 0, true);
    EXPECT_EQ(0, Send(CWM_DB_DELETE_ELEMENT, 0, &req));
    EXPECT_EQ(2, Count(view));
}

// Open and close by name: a bare name is joined to the drawing folder with a separator; a name
// that does not fit a path is refused; close reports whether a window showed the file.
TEST_F(ElementServicesTest, OpenAndCloseByName)
{
    HWND view = NewDrawing();
    SetDrawingPath(view, 0, "C:\\drawings\\plan.tcf", 0);
    strcpy(g_sysParam.ZUMENDIR, "C:\\drawings");  // no trailing backslash
    HWND other = NewDrawing();
    ASSERT_NE(view, other);
    Pump();

    CmdRequest req = {};
    req.pText = const_cast<char*>("plan.tcf");
    EXPECT_EQ(1, Send(CWM_OPEN_BY_NAME, 0, &req));
    Pump();
    EXPECT_EQ(view, GetActiveView());

    // Folder and name each fit a path, together they do not.
    std::string longName(150, 'a');
    std::string folder = "C:\\" + std::string(150, 'd');
    strcpy(g_sysParam.ZUMENDIR, folder.c_str());
    req.pText = &longName[0];
    EXPECT_EQ(0, Send(CWM_OPEN_BY_NAME, 0, &req));
    strcpy(g_sysParam.ZUMENDIR, "C:\\drawings");

    req.pText = const_cast<char*>("missing.tcf");
    EXPECT_EQ(0, Send(CWM_CLOSE_BY_NAME, 0, &req));
    req.pText = const_cast<char*>("plan.tcf");
    EXPECT_EQ(1, Send(CWM_CLOSE_BY_NAME, 0, &req));
    Pump();
    EXPECT_FALSE(IsWindow(view));
}

// With the keep-command setting on, an open by name closes the empty untitled windows unless a
// module set open mode 1, whatever the open gave (here a file that is no drawing, which the open
// road itself leaves the windows alone for); the hidden flag is cleared by the message the
// service posts.
TEST_F(ElementServicesTest, OpenByNameKeepsUntitledWindowsInOpenMode1)
{
    const int setting = g_sysParam.CMDFILEOPN_NOZUMEN;
    g_sysParam.CMDFILEOPN_NOZUMEN = 1;
    const struct {
        int openMode;
        bool untitledKept;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        HWND untitled = NewDrawing();
        Pump();
        g_cmdFileRequest.openMode = c.openMode;
        CmdRequest req = {};
        req.pText = const_cast<char*>("C:\\drawings\\notes.xyz");
        {
            testutil::BoxAnswerer boxes(g_sysParam.TT[0] ? g_sysParam.TT : "???");
            EXPECT_EQ(0, Send(CWM_OPEN_BY_NAME, 0, &req)) << c.openMode;
            Sleep(50);
            EXPECT_EQ(1u, boxes.Texts().size()) << c.openMode;
        }
        EXPECT_EQ(1, g_cmdOpenHidden);
        EXPECT_EQ(1, g_cmdOpenShow);
        Pump();
        EXPECT_EQ(c.untitledKept, IsWindow(untitled) != FALSE) << c.openMode;
        EXPECT_EQ(0, g_cmdOpenHidden);
        if (IsWindow(untitled))
            SendMessageA(GetParent(untitled), WM_CLOSE, 0, 0);
        Pump();
    }
    g_cmdFileRequest.openMode = 0;
    g_sysParam.CMDFILEOPN_NOZUMEN = setting;
}
