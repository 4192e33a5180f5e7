/*
 * Checks the tag-record text and the command-host services built on it, first as pure string
 * operations and then through messages sent to a drawing. The record tests give AddTagEntry,
 * UpdateTagEntry, ReadTagEntry and TagRecordMatches hand-built strings: a ten-character header
 * holding a signature, a format digit and an entry-count digit, followed by fixed-width key and
 * value fields. The service tests derive from ServicesTest, tag two lines of a fresh drawing
 * through CWM_TAG_* and CWM_DB_* messages, and check the stored text, the tag number, the modified
 * flag and the element marks that searches return.
 */
#include "cmdhost/ServicesFixture.h"

#include <string>

#include "cmdhost/MarkServices.h"
#include "cmdhost/TagRecord.h"
#include "cmdhost/TagServices.h"

using servicetest::ServicesTest;

namespace {

// ---- the record text -----------------------------------------------------------------------------

std::string Pad(std::string s, size_t n)
{
    // resize both cuts a longer string and fills a shorter one with spaces, so Pad("K", 8) is "K"
    // followed by seven spaces and matches one fixed-width field.
    s.resize(n, ' ');
    return s;
}

// Appending, as a table of (record, key, value) -> (record, result).
TEST(TagRecordTest, AppendingEntries)
{
    // Longer than a 16-character value field, so the link case shows that a file-name link is
    // stored whole rather than cut.
    const std::string longName = "OPEN_FN:C:\\Data\\A very long drawing name.kvd";
    // Count digit 9 plus nine 24-character entries of filler: a record that already holds its
    // largest count.
    const std::string nine = "OKAVI29000" + std::string(9 * 24, 'x');
    // result is 1 for an added entry and 0 for a refusal, and a refusal must leave the record text
    // exactly as given. Worked example: the first case grows the 10-character header by an
    // 8-character key and a 16-character value to 34 characters, and the count digit goes from 0
    // to 1.
    struct Case {
        const char* what;
        std::string record;
        std::string key, value;
        std::string expected;
        int result;
    } cases[] = {
        {"first entry: 34 characters", "OKAVI20000", "K1", "V1", "OKAVI21000" + Pad("K1", 8) + Pad("V1", 16), 1},
        {"format 1: 18-character entries", "OKAVI10000", "K", "0123456789AB", "OKAVI11000" + Pad("K", 8) + "0123456789", 1},
        {"long key cut to 8", "OKAVI20000", "LONGKEY123", "v", "OKAVI21000LONGKEY1" + Pad("v", 16), 1},
        {"ordinary value cut to W", "OKAVI20000", "K", "0123456789abcdefXYZ", "OKAVI21000" + Pad("K", 8) + "0123456789abcdef", 1},
        {"link value kept whole", "OKAVI20000", "Z01LINK", longName, "OKAVI21000" + Pad("Z01LINK", 8) + longName, 1},
        {"short link padded", "OKAVI20000", "Z01LINK", "OPEN_ID:7", "OKAVI21000" + Pad("Z01LINK", 8) + Pad("OPEN_ID:7", 16), 1},
        {"full record", nine, "K", "V", nine, 0},
        {"no signature", "OKAVX20000", "K", "V", "OKAVX20000", 0},
        {"count not a digit", "OKAVI2Z000", "K", "V", "OKAVI2Z000", 0},
        {"format not a digit", "OKAVI?0000", "K", "V", "OKAVI?0000", 0},
        {"shorter than its count", "OKAVI22000" + Pad("K", 24), "K", "V", "OKAVI22000" + Pad("K", 24), 0},
        {"link entry past 259", "OKAVI20000", "Z01LINK", "OPEN_FN:" + std::string(252, 'n'), "OKAVI20000", 0},
        {"record past 299", "OKAVI28000" + std::string(8 * 24, 'x'), "Z01LINK", "OPEN_FN:" + std::string(90, 'n'),
         "OKAVI28000" + std::string(8 * 24, 'x'), 0},
    };
    // Each case works on its own copy, so a failed append cannot leak into the next case.
    for (const Case& c : cases) {
        std::string record = c.record;
        EXPECT_EQ(c.result, AddTagEntry(record, c.key.c_str(), c.value.c_str())) << c.what;
        EXPECT_EQ(c.expected, record) << c.what;
    }
    // 202 characters plus an 8-character key and an 89-character link value is exactly 299, the
    // largest record accepted; the "record past 299" case above reaches 308 and is refused.
    std::string exact = "OKAVI28000" + std::string(8 * 24, 'x');   // 202 characters
    EXPECT_EQ(1, AddTagEntry(exact, "Z01LINK", ("OPEN_FN:" + std::string(81, 'n')).c_str()));
    EXPECT_EQ(0, AddTagEntry(exact, "K", "V"));   // a 299-character record takes nothing more
    EXPECT_EQ(299u, exact.size());
}

// Updating rewrites one entry in place; the index must name an entry.
TEST(TagRecordTest, UpdatingEntries)
{
    std::string record = "OKAVI20000";
    AddTagEntry(record, "A", "1");
    AddTagEntry(record, "B", "2");
    const std::string two = record;
    // Index 0 is replaced in place: the count stays 2 and entry B keeps its position and text.
    EXPECT_EQ(1, UpdateTagEntry(record, 0, "C", "3"));
    EXPECT_EQ("OKAVI22000" + Pad("C", 8) + Pad("3", 16) + Pad("B", 8) + Pad("2", 16), record);
    // A valid index runs from 0 to count - 1, so -1, the count itself and 9 are all refused
    // without touching the record.
    for (int bad : {-1, 2, 9}) {
        std::string r = two;
        EXPECT_EQ(0, UpdateTagEntry(r, bad, "X", "Y")) << bad;
        EXPECT_EQ(two, r) << bad;
    }
    // A header whose count is not a digit refuses even index 0.
    std::string damaged = "OKAVI2Z000";
    EXPECT_EQ(0, UpdateTagEntry(damaged, 0, "X", "Y"));

    // A last link entry takes its whole new value; no tail of the longer old name stays.
    std::string link = "OKAVI20000";
    // The link is the last entry, so its value may be longer than 16 characters; it is replaced
    // first with a shorter name, then with a longer one, and each read must return exactly the new
    // name.
    AddTagEntry(link, "A", "1");
    AddTagEntry(link, "Z01LINK", "OPEN_FN:C:\\a\\much\\longer\\old\\name.kvd");
    EXPECT_EQ(1, UpdateTagEntry(link, 1, "Z01LINK", "OPEN_FN:C:\\new.kvd"));
    std::string key, value;
    ASSERT_TRUE(ReadTagEntry(link, 1, &key, &value));
    EXPECT_EQ("OPEN_FN:C:\\new.kvd", value);
    EXPECT_EQ(1, UpdateTagEntry(link, 1, "Z01LINK", "OPEN_FN:C:\\a\\name that is longer.kvd"));
    ASSERT_TRUE(ReadTagEntry(link, 1, &key, &value));
    EXPECT_EQ("OPEN_FN:C:\\a\\name that is longer.kvd", value);
}

// Reading cuts at the first space, except the name of a file-name link.
TEST(TagRecordTest, ReadingEntries)
{
    std::string record = "OKAVI20000";
    // The key "KEY ONE" fills its 8-character field and is read back cut at the space as "KEY";
    // the value "a value" reads back as "a".
    AddTagEntry(record, "KEY ONE", "a value");
    AddTagEntry(record, "Z01LINK", "OPEN_FN:D:\\My Drawings\\plan 2.kvd");
    // The hand-written records show an OPEN_ID link value cut at its first space, while a header
    // claiming nine entries with no entry text cannot be read.
    struct Case {
        std::string record;
        int index;
        bool ok;
        const char* key;
        const char* value;
    } cases[] = {
        {record, 0, true, "KEY", "a"},
        {record, 1, true, "Z01LINK", "OPEN_FN:D:\\My Drawings\\plan 2.kvd"},
        {record, 2, false, "", ""},
        {record, -1, false, "", ""},
        {"OKAVI21000Z01LINK OPEN_ID:12 34    ", 0, true, "Z01LINK", "OPEN_ID:12"},
        {"OKAVI21000Z01LINK C&OP_FN:a.kvd    ", 0, true, "Z01LINK", "C&OP_FN:a.kvd"},
        {"OKAVI29000", 0, false, "", ""},
    };
    // Both outputs start empty, so a failed read must leave them empty for the comparisons to
    // pass.
    for (const Case& c : cases) {
        std::string key, value;
        EXPECT_EQ(c.ok, ReadTagEntry(c.record, c.index, &key, &value)) << c.record << " " << c.index;
        EXPECT_EQ(c.key, key) << c.record;
        EXPECT_EQ(c.value, value) << c.record;
    }
}

// Matching: any record, key only, value only, both; nothing after a link.
TEST(TagRecordTest, Matching)
{
    // The link is the second of three entries, so AFTER lies past it and cannot match by key or by
    // value.
    std::string record = "OKAVI20000";
    AddTagEntry(record, "ROOM", "101");
    AddTagEntry(record, "Z01LINK", "OPEN_ID:5");
    AddTagEntry(record, "AFTER", "x");
    struct Case {
        const char* key;
        const char* value;
        bool match;
    } cases[] = {
        {nullptr, nullptr, true}, {"", "", true},        {"ROOM", nullptr, true}, {nullptr, "101", true},
        {"ROOM", "101", true},    {"ROOM", "102", false}, {"room", nullptr, false}, {"Z01LINK", nullptr, true},
        {"AFTER", nullptr, false}, {nullptr, "x", false}, {"ROO", nullptr, false},
    };
    // A null or empty key or value matches anything; keys compare whole and case-sensitively, so
    // "room" and "ROO" fail.
    for (const Case& c : cases)
        EXPECT_EQ(c.match, TagRecordMatches(record, c.key, c.value))
            << (c.key ? c.key : "(null)") << "/" << (c.value ? c.value : "(null)");
    // A bad signature or count digit fails even the match-anything query.
    EXPECT_FALSE(TagRecordMatches("XKAVI20000", nullptr, nullptr));
    EXPECT_FALSE(TagRecordMatches("OKAVI2Z000", nullptr, nullptr));
}

// ---- the services -----------------------------------------------------------------------------

class TagServicesTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        m_view = NewDrawing();
        m_line = Add(Line(0, 0, 100, 0));
        m_other = Add(Line(0, 50, 100, 50));
        Saved(m_view);
    }
    // The key goes in pText, the value in pText2 and the entry index in nMode; the element
    // defaults to m_line. For reads, key and value are the output buffers.
    CmdRequest TagReq(const char* key, const char* value, int index = 0, ElementRecord* e = nullptr)
    {
        CmdRequest r = Req(m_view, e ? e : m_line);
        r.pText = const_cast<char*>(key);
        r.pText2 = const_cast<char*>(value);
        r.nMode = index;
        return r;
    }
    LRESULT Create(const char* key, const char* value, ElementRecord* e = nullptr)
    {
        CmdRequest r = TagReq(key, value, 0, e);
        return Send(CWM_TAG_CREATE, 0, &r);
    }
    std::string Text(ElementRecord* e)
    {
        // A zeroed buffer of kTagTextSize, so the text returned is whatever MZioGetTagString
        // wrote, terminated.
        char buffer[kTagTextSize] = {};
        MZioGetTagString(e, buffer);
        return buffer;
    }
    // A null mark counts as unmarked, so a failed search gives 0 instead of dereferencing null.
    int Marked(ElementMark* mark, ElementRecord* e) { return mark ? MZioChkMark(e, mark) : 0; }

    HWND m_view = nullptr;
    ElementRecord* m_line = nullptr;
    ElementRecord* m_other = nullptr;
};

TEST_F(TagServicesTest, RecordServicesStoreCountReadAndClear)
{
    ASSERT_NE(nullptr, m_line);
    CmdRequest count = TagReq(nullptr, nullptr);
    EXPECT_EQ(0, Send(CWM_TAG_COUNT, 0, &count));

    EXPECT_EQ(1, Create("ROOM", "101"));
    // The first create stores tag number 1 under kTagRecordNumber and a single 34-character entry.
    EXPECT_EQ(1, MZioGetTag(m_line, kTagRecordNumber));
    EXPECT_EQ(34u, Text(m_line).size());
    EXPECT_EQ(1, Modified(m_view));
    EXPECT_EQ(1, Create("Z01LINK", "OPEN_FN:C:\\plans\\second floor.kvd"));
    EXPECT_EQ(2, Send(CWM_TAG_COUNT, 0, &count));

    // 300 bytes hold the whole file-name link including its spaces; 30 would not.
    char key[30], value[300];
    CmdRequest read = TagReq(key, value, 1);
    EXPECT_EQ(1, Send(CWM_TAG_LINK_GET, 0, &read));
    EXPECT_STREQ("Z01LINK", key);
    EXPECT_STREQ("OPEN_FN:C:\\plans\\second floor.kvd", value);
    read.nMode = 2;
    EXPECT_EQ(0, Send(CWM_TAG_LINK_GET, 0, &read));

    Saved(m_view);
    CmdRequest update = TagReq("ROOM", "102", 0);
    EXPECT_EQ(1, Send(CWM_TAG_UPDATE, 0, &update));
    EXPECT_EQ(1, Modified(m_view));
    read.nMode = 0;
    EXPECT_EQ(1, Send(CWM_TAG_LINK_GET, 0, &read));
    EXPECT_STREQ("102", value);
    update.nMode = 5;
    EXPECT_EQ(0, Send(CWM_TAG_UPDATE, 0, &update));

    Saved(m_view);
    EXPECT_EQ(1, Send(CWM_TAG_CLEAR, 0, &count));
    EXPECT_EQ(1, Modified(m_view));
    // Clearing drops the tag number to 0, and the count then answers 0 again.
    EXPECT_EQ(0, MZioGetTag(m_line, kTagRecordNumber));
    EXPECT_EQ(0, Send(CWM_TAG_COUNT, 0, &count));
}

// Untagged and damaged records: reading answers 1 and leaves the buffers; update and create
// refuse; nothing past the text is read.
TEST_F(TagServicesTest, DamagedRecordsCountAsUntagged)
{
    // On an untagged line the read answers 1 but writes nothing, so both buffers still hold
    // "keep".
    char key[30] = "keep", value[30] = "keep";
    CmdRequest read = TagReq(key, value);
    EXPECT_EQ(1, Send(CWM_TAG_LINK_GET, 0, &read));
    EXPECT_STREQ("keep", key);
    CmdRequest update = TagReq("K", "V");
    EXPECT_EQ(0, Send(CWM_TAG_UPDATE, 0, &update));
    EXPECT_EQ(0, MZioGetTag(m_line, kTagRecordNumber));

    // A bad count digit, a missing signature, and a count of 3 with too little text; each is set
    // as raw tag text with tag number 1.
    for (const char* damaged : {"OKAVI2Z000", "NOTATAG000", "OKAVI23000short"}) {
        MZioSetTag(m_line, kTagRecordNumber, 1);
        MZioSetTagString(m_line, damaged);
        CmdRequest count = TagReq(nullptr, nullptr);
        EXPECT_EQ(0, Send(CWM_TAG_COUNT, 0, &count)) << damaged;
        EXPECT_EQ(1, Send(CWM_TAG_LINK_GET, 0, &read)) << damaged;
        EXPECT_STREQ("keep", key) << damaged;
        // Create refuses to append to a damaged record and leaves its text as it was.
        EXPECT_EQ(0, Create("K", "V")) << damaged;
        EXPECT_EQ(damaged, Text(m_line));
        CmdRequest find = TagReq(nullptr, nullptr);
        EXPECT_EQ(0, Send(CWM_DB_GET_LINK, 0, &find)) << damaged;
    }
}

// A file-name link longer than 29 characters needs a value buffer for all of it; a short buffer
// gets 0 and both buffers cleared.
TEST_F(TagServicesTest, LongLinkNeedsAWholeValueBuffer)
{
    // The name is 47 characters, longer than the 30-byte buffer below.
    const std::string name = "OPEN_FN:C:\\drawings\\building services\\plan.kvd";
    EXPECT_EQ(1, Create("Z01LINK", name.c_str()));
    // A 30-byte buffer at the end of a committed page: the name cannot be written.
    servicetest::GuardedTail tail(30);
    char* value = tail.Get();
    ASSERT_NE(nullptr, value);
    std::memset(value, 'z', 30);
    char key[30] = "zzz";
    CmdRequest read = TagReq(key, value);
    // The refusal answers 0 and zero-fills all 30 bytes of both buffers.
    EXPECT_EQ(0, Send(CWM_TAG_LINK_GET, 0, &read));
    EXPECT_EQ(std::string(30, '\0'), std::string(value, 30));
    EXPECT_EQ(std::string(30, '\0'), std::string(key, 30));
}

TEST_F(TagServicesTest, FindTaggedElementsAndLinkHitTest)
{
    // Neither line is tagged yet, so no mark comes back.
    EXPECT_EQ(nullptr, FindTaggedElements(m_view, nullptr, nullptr));
    EXPECT_EQ(1, Create("ROOM", "101", m_line));
    EXPECT_EQ(1, Create("Z01LINK", "OPEN_ID:3", m_line));
    EXPECT_EQ(1, Create("ROOM", "102", m_other));

    CmdRequest find = TagReq("ROOM", nullptr);
    // The answer is a mark handle carried in the LRESULT; the caller owns it and releases it with
    // MZioDestroyMark.
    ElementMark* mark = reinterpret_cast<ElementMark*>(Send(CWM_DB_GET_LINK, 0, &find));
    ASSERT_NE(nullptr, mark);
    // Both lines have a ROOM entry, so two elements are marked.
    EXPECT_EQ(2, MZioGetMarkNum(mark));
    MZioDestroyMark(mark);
    find = TagReq(nullptr, "102");
    mark = reinterpret_cast<ElementMark*>(Send(CWM_DB_GET_LINK, 0, &find));
    EXPECT_EQ(1, Marked(mark, m_other));
    EXPECT_EQ(0, Marked(mark, m_line));
    if (mark)
        MZioDestroyMark(mark);
    find = TagReq("NONE", nullptr);
    EXPECT_EQ(0, Send(CWM_DB_GET_LINK, 0, &find));
    // Searching by the link key alone marks only m_line.
    mark = ReadLinkForInterrupt("Z01LINK", nullptr);
    EXPECT_EQ(1, Marked(mark, m_line));
    EXPECT_EQ(0, Marked(mark, m_other));
    if (mark)
        MZioDestroyMark(mark);

    // A non-empty search filter is set before the hit tests and compared afterwards, so hit
    // testing must leave the engine's search setting as it found it.
    SearchFilter before = {};
    before.kind = 1;
    before.words[0] = 5;
    MZioDbSetSerch(&before);
    // (50, 0) lies on m_line, which holds the link; (50, 25) lies between the lines.
    EXPECT_EQ(1, HitTestLinkElement(m_view, 50, 0, 0, 1));
    EXPECT_EQ(0, HitTestLinkElement(m_view, 50, 25, 0, 1));
    EXPECT_EQ(0, HitTestLinkElement(m_view, 50, 50, 0, 1));   // only an ordinary entry
    // The main frame is not a drawing view, so even a point on the linked line gives 0.
    EXPECT_EQ(0, HitTestLinkElement(Main(), 50, 0, 0, 1));
    SearchFilter after = {};
    MZioDbGetSerch(&after);
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before));
}

// Plain tags and the tag text: number 0 is refused without the engine; setters mark the active
// drawing modified.
TEST_F(TagServicesTest, PlainTagsAndTagText)
{
    // wParam selects the tag number, and number 0 is refused.
    EXPECT_EQ(0, Send(CWM_DB_GET_TAG, 0, m_line));
    CmdRequest set = Req(m_view);
    // nArg1 names the element and nArg2 the value to store.
    set.nArg1 = reinterpret_cast<INT_PTR>(m_line);
    set.nArg2 = 77;
    EXPECT_EQ(0, Send(CWM_DB_SET_TAG, 0, &set));
    EXPECT_EQ(0, Modified(m_view));
    // Number 5 is accepted, marks the drawing modified, and reads back as 77.
    EXPECT_NE(0, Send(CWM_DB_SET_TAG, 5, &set));
    EXPECT_EQ(1, Modified(m_view));
    EXPECT_EQ(77, Send(CWM_DB_GET_TAG, 5, m_line));
    // The request's own address is not an element, so the read answers 0.
    EXPECT_EQ(0, Send(CWM_DB_GET_TAG, 5, reinterpret_cast<LPARAM>(&set)));   // not an element

    Saved(m_view);
    CmdRequest text = Req(m_view, m_line);
    text.pText = const_cast<char*>("free text");
    // Setting the tag text marks the drawing modified; the same message pair reads it back into a
    // buffer passed in pText.
    EXPECT_NE(0, Send(CWM_DB_SET_TAG_STRING, 0, &text));
    EXPECT_EQ(1, Modified(m_view));
    char buffer[kTagTextSize] = {};
    text.pText = buffer;
    EXPECT_NE(0, Send(CWM_DB_GET_TAG_STRING, 0, &text));
    EXPECT_STREQ("free text", buffer);
    EXPECT_EQ(1, Send(CWM_DB_FF_SELECT, 0, m_line));
}

}  // namespace
