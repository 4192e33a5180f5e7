/*
 * Serves command modules' requests on element tags: key-and-value records kept in an element's tag
 * string and flagged by the kTagRecordNumber tag, plain numbered tags and tag strings, link
 * searches and the two-message FF tagging. Record requests pass through RecordRequest, which
 * demands a drawing view and a live element. Their text is read with ReadRecord, edited by the
 * TagRecord helpers and written back by StoreRecord, which also marks the drawing modified.
 * FindTaggedElements walks the whole database into a mark the caller destroys, and
 * HitTestLinkElement picks only within that mark. CWM_DB_FF_SELECT must precede CWM_DB_FF_TAG,
 * since the selection waits in s_ffElement between them.
 */
#include "cmdhost/TagServices.h"

#include <cstring>
#include <string>

#include "cmdhost/HostInterface.h"
#include "cmdhost/MarkServices.h"
#include "cmdhost/RequestCheck.h"
#include "cmdhost/ServiceChecks.h"
#include "cmdhost/TagRecord.h"
#include "engine/EngineDb.h"
#include "view/ViewList.h"

namespace {

// The longest key or value text a module may hand in (longer ones are refused, not cut).
constexpr size_t kTagArgMax = kTextStringSize - 1;

// The element chosen by CWM_DB_FF_SELECT for the next CWM_DB_FF_TAG.
ElementRecord* s_ffElement = nullptr;

ElementRecord* ElementArg(INT_PTR value) { return reinterpret_cast<ElementRecord*>(value); }

// The element's tag text, or "" when it has none.
std::string TagText(ElementRecord* element)
{
    // Zero-filled, and strnlen is bounded, so the text stops inside the buffer at no more than
    // kTagTextSize - 1 bytes even without a terminator.
    char buffer[kTagTextSize] = {};
    if (!MZioGetTagString(element, buffer))
        return std::string();
    return std::string(buffer, strnlen(buffer, sizeof buffer - 1));
}

// The element's record text when tag 210 says it has one and the text is sound.
bool ReadRecord(ElementRecord* element, std::string* text, TagRecordLayout* layout = nullptr)
{
    // An element without the record tag is not read at all, so a stray tag string on it never
    // counts as a record; ParseTagRecord then judges soundness and fills layout when one is given.
    if (!MZioGetTag(element, kTagRecordNumber))
        return false;
    *text = TagText(element);
    return ParseTagRecord(*text, layout);
}

// The request of a record service when its view is a drawing view and its element a live
// element; 0 otherwise.
CmdRequest* RecordRequest(LPARAM lParam)
{
    CmdRequest* req = CheckedRecord<CmdRequest>(lParam);
    if (!req || !CheckedViewDb(req->hView) || !IsLiveElement(ElementArg(req->pElement)))
        return nullptr;
    return req;
}

// Both texts must be readable within kTagArgMax characters; one over-long text refuses the whole
// request.
bool KeyAndValueReadable(const CmdRequest& req)
{
    return IsReadableText(req.pText, kTagArgMax) && IsReadableText(req.pText2, kTagArgMax);
}

// Writes the record back and marks the request view's drawing modified.
LRESULT StoreRecord(const CmdRequest& req, const std::string& text)
{
    // The drawing is marked modified only when the engine accepted the string.
    if (!MZioSetTagString(ElementArg(req.pElement), text.c_str()))
        return 0;
    SetDrawingModified(req.hView);
    return 1;
}

}  // namespace

// ---- records of key and value ------------------------------------------------------------------

LRESULT ServeTagCreate(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = RecordRequest(lParam);
    if (!req || !KeyAndValueReadable(*req))
        return 0;
    ElementRecord* element = ElementArg(req->pElement);
    // An untagged element starts from kTagNewRecord instead of any tag string it may hold; a
    // tagged one extends its existing text.
    const bool tagged = MZioGetTag(element, kTagRecordNumber) != 0;
    std::string text = tagged ? TagText(element) : std::string(kTagNewRecord);
    if (!AddTagEntry(text, req->pText, req->pText2))
        return 0;
    // The record tag is set only after the entry was added, so a refused key or value leaves the
    // element untouched.
    if (!tagged && !MZioSetTag(element, kTagRecordNumber, 1))
        return 0;
    return StoreRecord(*req, text);
}

LRESULT ServeTagUpdate(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = RecordRequest(lParam);
    if (!req || !KeyAndValueReadable(*req))
        return 0;
    std::string text;
    if (!ReadRecord(ElementArg(req->pElement), &text))
        return 0;
    // nMode selects the entry to replace; a refusal from UpdateTagEntry stores nothing.
    if (!UpdateTagEntry(text, req->nMode, req->pText, req->pText2))
        return 0;
    return StoreRecord(*req, text);
}

LRESULT ServeTagClear(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = RecordRequest(lParam);
    if (!req)
        return 0;
    ElementRecord* element = ElementArg(req->pElement);
    // The string and the record tag are both cleared whatever the engine answers, and the request
    // answers 1 even for an element that had no record.
    MZioSetTagString(element, nullptr);
    MZioSetTag(element, kTagRecordNumber, 0);
    SetDrawingModified(req->hView);
    return 1;
}

LRESULT ServeTagCount(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = RecordRequest(lParam);
    std::string text;
    TagRecordLayout layout;
    if (!req || !ReadRecord(ElementArg(req->pElement), &text, &layout))
        return 0;
    // An untagged element or an unsound record answers 0, the same as a record with no entries.
    return layout.count;
}

// An untagged element answers 1 with the buffers untouched (the count tells the module). A
// file-name link needs a value buffer writable for the whole name (at most 300 bytes).
LRESULT ServeTagLinkGet(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = RecordRequest(lParam);
    if (!req)
        return 0;
    std::string text;
    // An unsound record is treated like an untagged element.
    if (!ReadRecord(ElementArg(req->pElement), &text))
        return 1;
    // Both buffers must take kTagBufferSize bytes before anything is written.
    if (!IsWritableBlock(req->pText, kTagBufferSize) || !IsWritableBlock(req->pText2, kTagBufferSize))
        return 0;
    std::string key, value;
    if (!ReadTagEntry(text, req->nMode, &key, &value))
        return 0;
    // Zero-filling first leaves each buffer terminated after the copies.
    std::memset(req->pText, 0, kTagBufferSize);
    std::memset(req->pText2, 0, kTagBufferSize);
    // A value of kTagBufferSize bytes or more needs its whole length plus terminator writable in
    // pText2; a shorter one fits the block checked above.
    if (value.size() >= kTagBufferSize && !IsWritableBlock(req->pText2, value.size() + 1))
        return 0;
    std::memcpy(req->pText, key.c_str(), key.size() + 1);
    std::memcpy(req->pText2, value.c_str(), value.size() + 1);
    return 1;
}

// ---- search --------------------------------------------------------------------------------------------

ElementMark* FindTaggedElements(HWND view, const char* key, const char* value)
{
    DrawingDb* db = CheckedViewDb(view);
    if (!db)
        return nullptr;
    // The mark is made on the first match only, so a drawing without tagged elements creates none.
    ElementMark* mark = nullptr;
    std::string text;
    for (ElementRecord* e = MZioReadElement(nullptr, READ_FIRST_OR_THIS, nullptr, db); e;
         e = MZioReadElement(e, READ_NEXT, nullptr, db)) {
        // text is reused across elements; ReadRecord rewrites it for each tagged one.
        if (!ReadRecord(e, &text) || !TagRecordMatches(text, key, value))
            continue;
        if (!mark && !(mark = MZioCreateMark(db)))
            return nullptr;
        MZioSetMark(e, mark);
    }
    // A mark that ends up counting no elements is destroyed, so callers get 0 instead of an empty
    // mark.
    if (mark && MZioGetMarkNum(mark) <= 0) {
        MZioDestroyMark(mark);
        mark = nullptr;
    }
    return mark;
}

LRESULT ServeDbGetLink(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = CheckedRecord<CmdRequest>(lParam);
    if (!req)
        return 0;
    // Either text may be absent (0 means not compared), but a given one must be readable within
    // kTagArgMax.
    if ((req->pText && !IsReadableText(req->pText, kTagArgMax)) ||
        (req->pText2 && !IsReadableText(req->pText2, kTagArgMax)))
        return 0;
    // The mark pointer itself is the message result, for the module to destroy.
    return reinterpret_cast<LRESULT>(FindTaggedElements(req->hView, req->pText, req->pText2));
}

ElementMark* ReadLinkForInterrupt(const char* key, const char* value)
{
    return FindTaggedElements(GetActiveView(), key, value);
}

namespace {

// The filter of the link pick: every drawn class, every attribute.
SearchFilter LinkPickFilter()
{
    SearchFilter f = {};
    f.kind = 3;
    const uint32_t words[] = {851967u, 0xFFFFFFFFu, 65535u, 16777214u, 255u, 255u};
    std::memcpy(f.words, words, sizeof words);
    return f;
}

}  // namespace

// The last argument is not used.
int HitTestLinkElement(HWND view, double x, double y, double z, int)
{
    PDBINFO* record = CheckedViewInfo(view);
    if (!record || !record->pDb)
        return 0;
    // Only elements carrying a kTagLinkKey entry, of any value, are candidates.
    ElementMark* links = FindTaggedElements(view, kTagLinkKey, nullptr);
    if (!links)
        return 0;
    // The engine's search filter is global, so it is saved here and restored once the pick is
    // done.
    SearchFilter saved = {};
    MZioDbGetSerch(&saved);
    const SearchFilter filter = LinkPickFilter();
    MZioDbSetSerch(&filter);
    // Picks within GetPickTolerance of the point, among the link elements only.
    ElementMark* hits = MZioGetElementMarkByPointWithMark(x, y, z, GetPickTolerance(), &filter, record->pDb,
                                                          record, links);
    MZioDbSetSerch(&saved);
    // 1 only when the pick found elements and MZioGetBackMark yields one; both marks are destroyed
    // before returning.
    const int result = hits && MZioGetMarkNum(hits) > 0 && MZioGetBackMark(nullptr, hits) ? 1 : 0;
    if (hits)
        MZioDestroyMark(hits);
    MZioDestroyMark(links);
    return result;
}

// ---- plain tags ------------------------------------------------------------------------------------------

LRESULT ServeDbGetTag(HWND, WPARAM wParam, LPARAM lParam)
{
    ElementRecord* element = ElementArg(lParam);
    // wParam carries the tag number, with 0 refused; lParam is the element itself, not a request.
    if (wParam == 0 || !IsLiveElement(element))
        return 0;
    return MZioGetTag(element, static_cast<int>(wParam));
}

LRESULT ServeDbSetTag(HWND, WPARAM wParam, LPARAM lParam)
{
    CmdRequest* req = CheckedRecord<CmdRequest>(lParam);
    // Here the element travels in nArg1 and the tag value in nArg2.
    if (!req || wParam == 0 || !IsLiveElement(ElementArg(req->nArg1)))
        return 0;
    // The active view's drawing is marked modified before the engine is asked, whatever it
    // answers.
    SetDrawingModified(GetActiveView());
    return MZioSetTag(ElementArg(req->nArg1), static_cast<int>(wParam), static_cast<int>(req->nArg2));
}

LRESULT ServeDbGetTagString(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = CheckedRecord<CmdRequest>(lParam);
    if (!req || !IsLiveElement(ElementArg(req->pElement)))
        return 0;
    // The engine writes the tag string straight into pText.
    return MZioGetTagString(ElementArg(req->pElement), req->pText);
}

LRESULT ServeDbSetTagString(HWND, WPARAM, LPARAM lParam)
{
    CmdRequest* req = CheckedRecord<CmdRequest>(lParam);
    if (!req || !IsLiveElement(ElementArg(req->pElement)))
        return 0;
    // A null text is passed on as is, the form ServeTagClear uses; any other must be readable
    // within kTagTextSize - 1.
    if (req->pText && !IsReadableText(req->pText, kTagTextSize - 1))
        return 0;
    SetDrawingModified(GetActiveView());
    return MZioSetTagString(ElementArg(req->pElement), req->pText);
}

// ---- the FF tagging pair ----------------------------------------------------------------------------------

LRESULT ServeDbFfSelect(HWND, WPARAM, LPARAM lParam)
{
    // The pointer is kept unchecked; CWM_DB_FF_TAG checks that it is still live when it uses it.
    s_ffElement = ElementArg(lParam);
    return 1;
}

LRESULT ServeDbFfTag(HWND, WPARAM wParam, LPARAM lParam)
{
    // A selection that is no longer live is handed on as 0.
    ElementRecord* element = IsLiveElement(s_ffElement) ? s_ffElement : nullptr;
    DrawingDb* db = GetActiveDb();
    // wParam 0 calls MZioFFTagElement, any other value MZioFFTagFasHeader; lParam goes to the
    // engine unchanged, with the active drawing.
    return wParam == 0 ? MZioFFTagElement(lParam, element, db) : MZioFFTagFasHeader(lParam, element, db);
}
