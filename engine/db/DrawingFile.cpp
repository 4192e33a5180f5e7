// The engine's drawing files (".tcf", ".otcf").
//
// Layout (all integers little-endian):
//   header, 64 bytes:
//     0  magic "KVDRAWNG"
//     8  u32 format version          12  u32 oldest reader version that can read it
//     16 u32 variant (0 .tcf, 1 .otcf)  20  u32 section count
//     24 u64 file length              32  u32 CRC-32 of bytes 0..31
//     36 reserved, zero (a load refuses anything else) up to 64
//   sections, each: u32 tag, u32 compression (0 = none), u64 payload length,
//     u32 CRC-32 of the payload, payload.
// Records are written field by field; pointer members are never written.
// A load checks every length and checksum before it touches the database: a
// damaged file is refused as a whole and reported through the flag word.
#include "engine/db/Database.h"
#include "engine/db/EngineState.h"
#include "engine/db/SaveSeam.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <libdeflate.h>

using namespace kelvora_engine;

namespace {

// The first eight bytes of every file. ParseContainer compares them before anything else and
// refuses a mismatch with LOAD_NOT_A_DRAWING.
constexpr char kMagic[8] = {'K', 'V', 'D', 'R', 'A', 'W', 'N', 'G'};
// Written at header offset 8. A load refuses a format version of 0 and accepts any other value.
constexpr uint32_t kFormatVersion = 1;
// Written at header offset 12. A load refuses a file whose reader version is above kFormatVersion,
// unless bit 1 of the caller's flag word asks it to accept newer files.
constexpr uint32_t kReaderVersion = 1;
constexpr size_t kHeaderSize = 64;
// Both read paths, the mapped view and the whole-file copy, refuse files larger than this.
constexpr uint64_t kMaxFileSize = 0x7FFFFFFF;
// The nesting limit for group members. PutElement writes a member count of 0 at this depth, so
// deeper members are not written. GetElement throws past it, which bounds the recursion on both
// sides.
constexpr int kMaxDepth = 64;

// Packs four characters low byte first, so the written u32 shows them in order in the file. For
// example, Tag('I','N','F','O') is 0x4F464E49.
constexpr uint32_t Tag(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
// A load finds sections by tag, not by position. Only INFO must be present; the others are read
// when found.
constexpr uint32_t TAG_INFO = Tag('I', 'N', 'F', 'O');
constexpr uint32_t TAG_PREVIEW = Tag('P', 'R', 'E', 'V');
constexpr uint32_t TAG_PAGES = Tag('P', 'A', 'G', 'E');
constexpr uint32_t TAG_FIGURES = Tag('F', 'G', 'R', 'P');
constexpr uint32_t TAG_ELEMENTS = Tag('E', 'L', 'E', 'M');

// The byte offset at which a save stops as if the process had died; -1 turns the seam off. It is
// set through SetSaveAbortPoint.
long long g_abortPoint = -1;

// CRC-32 (the common polynomial) of the sections: libdeflate's, which uses the
// processor's carry-less multiply and runs several times faster than zlib's.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0)
{
    // Pass 0 to start a checksum. Passing an earlier result continues it over the next piece,
    // which Writer::SumPending relies on to sum a section across buffer flushes.
    return libdeflate_crc32(crc, p, n);
}

// ---- writing --------------------------------------------------------------------------------

// Where the file image goes: the temporary file of a save, written front to
// back, with patches of bytes already written (lengths and checksums known only
// later). After a failure it takes nothing more.
class FileSink {
public:
    // The sink does not own the handle; Save closes it.
    explicit FileSink(HANDLE h) : m_h(h) {}
    bool Failed() const { return m_failed; }
    bool Died() const { return m_died; }
    bool DiskFull() const { return m_diskFull; }
    // Appends at m_end, which counts only the bytes written successfully.
    void Append(const char* p, size_t n)
    {
        if (m_failed) return;
        // Once the seam is armed, only the bytes up to the abort point reach the file. Example:
        // abort point 100, m_end 90, n 20 gives part 10. If m_end is already past the point,
        // nothing is written. The sink is then failed for good.
        if (g_abortPoint >= 0 && m_end + n > uint64_t(g_abortPoint)) {
            // Test seam: the process "dies" here, the temporary file stays behind.
            const size_t part = uint64_t(g_abortPoint) > m_end ? size_t(uint64_t(g_abortPoint) - m_end) : 0;
            DWORD written = 0;
            if (part) WriteFile(m_h, p, DWORD(part), &written, nullptr);
            m_failed = m_died = true;
            return;
        }
        // WriteAll marks the sink failed on error, and m_end then stays where it was.
        if (!WriteAll(p, n)) return;
        m_end += n;
    }
    // Seeks back to an earlier offset, writes there, then returns to m_end, so the next Append
    // continues at the end. A failure of any of the three calls fails the sink.
    void WriteAt(uint64_t at, const char* p, size_t n)
    {
        if (m_failed) return;
        LARGE_INTEGER to, end;
        to.QuadPart = LONGLONG(at);
        end.QuadPart = LONGLONG(m_end);
        if (!SetFilePointerEx(m_h, to, nullptr, FILE_BEGIN) || !WriteAll(p, n) ||
            !SetFilePointerEx(m_h, end, nullptr, FILE_BEGIN))
            m_failed = true;
    }

private:
    // Writes in pieces of at most 16 MiB (1 << 24) so each count fits a DWORD. A short write
    // counts as a failure. Disk-full errors are remembered so Save can report SAVE_DISK_FULL.
    bool WriteAll(const char* p, size_t n)
    {
        while (n > 0) {
            const DWORD chunk = DWORD(std::min<size_t>(n, 1 << 24));
            DWORD written = 0;
            if (!WriteFile(m_h, p, chunk, &written, nullptr) || written != chunk) {
                const DWORD error = GetLastError();
                m_diskFull = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
                m_failed = true;
                return false;
            }
            p += chunk;
            n -= chunk;
        }
        return true;
    }
    HANDLE m_h;
    uint64_t m_end = 0;
    bool m_failed = false, m_died = false, m_diskFull = false;
};

// The file image in the making: a buffer of a few megabytes handed on to the
// sink whenever it fills, with the checksum of the open section kept up as the
// bytes go.
class Writer {
public:
    // The buffer is flushed only after it reaches the threshold, so the last append may overshoot
    // it. The margin covers small overshoots without a reallocation.
    explicit Writer(FileSink& sink) : m_sink(sink) { buf.reserve(kBufferBytes + 4096); }
    std::string buf;   // bytes not yet handed on
    // Each value is copied in its in-memory byte order. Reader::Get reads it back the same way.
    void U8(uint8_t v) { Raw(&v, 1); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void U32(uint32_t v) { Raw(&v, 4); }
    void I32(int32_t v) { Raw(&v, 4); }
    void U64(uint64_t v) { Raw(&v, 8); }
    void F64(double v) { Raw(&v, 8); }
    // The whole append goes into the buffer first, even a large one such as raster pixels. The
    // buffer is flushed once it holds 4 MiB or more.
    void Raw(const void* p, size_t n)
    {
        buf.append(static_cast<const char*>(p), n);
        if (buf.size() >= kBufferBytes) Flush();
    }
    // A u32 length, then the bytes. This is the counterpart of Reader::Bytes; an empty block is
    // just the zero length.
    void Bytes(const void* p, size_t n)
    {
        U32(uint32_t(n));
        if (n) Raw(p, n);
    }
    void Str(const std::string& s) { Bytes(s.data(), s.size()); }

    // The absolute file offset of the next byte, counting flushed and buffered bytes alike.
    uint64_t Pos() const { return m_flushed + buf.size(); }
    // Starts a fresh CRC at the current position. Only one checksum can be open at a time, which
    // is why sections never nest.
    void BeginChecksum()
    {
        m_summing = true;
        m_crc = 0;
        m_sumFrom = Pos();
    }
    // Sums the buffered bytes not yet covered and closes the checksum.
    uint32_t EndChecksum()
    {
        SumPending();
        m_summing = false;
        return m_crc;
    }
    // Overwrites bytes at a position already passed.
    void Patch(uint64_t at, const void* p, size_t n)
    {
        // Bytes below m_flushed have already left the buffer and go to the file through WriteAt;
        // the rest are overwritten in the buffer. The patch must end within bytes already written.
        // Example: m_flushed = 4 MiB, at = 4 MiB − 4, n = 8: four bytes go to the file and four to
        // buf[0..3]. Patched bytes are not re-summed, so patches must fall outside an open
        // checksum.
        const char* c = static_cast<const char*>(p);
        if (at < m_flushed) {
            const size_t early = size_t(std::min<uint64_t>(n, m_flushed - at));
            m_sink.WriteAt(at, c, early);
            at += early;
            c += early;
            n -= early;
        }
        if (n) std::memcpy(&buf[size_t(at - m_flushed)], c, n);
    }
    // The open checksum must take in the buffered bytes before they leave. After the flush,
    // summing resumes at the new start of the buffer. A failed sink just drops the bytes.
    void Flush()
    {
        SumPending();
        m_sink.Append(buf.data(), buf.size());
        m_flushed += buf.size();
        m_sumFrom = m_flushed;
        buf.clear();
    }

private:
    // The flush threshold, 4 MiB.
    static constexpr size_t kBufferBytes = size_t(4) << 20;
    // Extends the CRC over buffered bytes from m_sumFrom to the end. Because the CRC continues
    // across calls, where flushes split the data does not change the result.
    void SumPending()
    {
        if (!m_summing) return;
        const size_t from = size_t(m_sumFrom - m_flushed);
        m_crc = Crc32(reinterpret_cast<const uint8_t*>(buf.data()) + from, buf.size() - from, m_crc);
        m_sumFrom = Pos();
    }
    FileSink& m_sink;
    // The count of bytes already handed to the sink; buf starts at this file offset.
    uint64_t m_flushed = 0;
    bool m_summing = false;
    uint32_t m_crc = 0;
    // The file offset up to which the open checksum has summed.
    uint64_t m_sumFrom = 0;
};

// The layer block without its name pointers, then the names themselves.
void PutLayers(Writer& w, Database& d, int page, const PageLayerBlock& lb)
{
    // The name pointer table is skipped; the names follow as data. GetLayers reads this exact
    // order back.
    w.I32(lb.inputLayer);
    w.Raw(lb.displayMask, sizeof lb.displayMask);
    w.Raw(lb.detectMask, sizeof lb.detectMask);
    w.Raw(lb.lockMask, sizeof lb.lockMask);
    w.Raw(lb.groupNames, sizeof lb.groupNames);
    w.Raw(lb.engine, sizeof lb.engine);
    std::vector<std::pair<int, std::string>> names;
    for (int i = 0; i < kLayerCount; ++i)
        if (const char* n = d.LayerName(page, i); n && *n) names.emplace_back(i, n);
    w.U32(uint32_t(names.size()));
    for (auto& [i, n] : names) {
        w.U16(uint16_t(i));
        w.Str(n);
    }
}

// The field order here must match GetInfo exactly; neither side writes a field tag.
void PutInfo(Writer& w, Database& d, int page, const PageInfo& info)
{
    w.Raw(&info.drawing, sizeof info.drawing);
    w.Raw(info.engine4223, sizeof info.engine4223);
    w.F64(info.lengthEps);
    w.F64(info.angleEpsCos);
    w.F64(info.angleEpsSin);
    w.Raw(info.engine4259, sizeof info.engine4259);
    PutLayers(w, d, page, info.layers);
    w.Raw(info.lineStyles, sizeof info.lineStyles);
    w.Raw(info.colors, sizeof info.colors);
    w.Raw(info.penWidths, sizeof info.penWidths);
}

// A figure reference stores the position of its header in this list. The load rebuilds its own
// list in the same order as it reads the figure section.
std::vector<ElementRecord*> HeaderList(Database& d)
{
    std::vector<ElementRecord*> out;
    for (ElementRecord* h = d.firstHeader; h; h = h->next) out.push_back(h);
    return out;
}

void PutElement(Writer& w, Database& d, const ElementRecord* e, const std::vector<ElementRecord*>& headers,
                int depth)
{
    // The data part is copied to a local record so pointer fields can be cleared without touching
    // the live element.
    ElementRecord data;
    std::memcpy(&data, e, kElementDataSize);
    // Pointers are cleared so no address reaches the file; what they point to follows as counted
    // blocks.
    if (e->type == ELT_TEXT) data.text.string = nullptr;
    if (e->type == ELT_BOX) data.box.data = nullptr;
    if (e->type == ELT_RASTER) data.raster.compressed = data.raster.pixels = nullptr;
    w.Raw(&data, kElementDataSize);
    ElementExt* x = d.ExtIf(e);
    // Text comes from the element's ext string rather than through the pointer. Other types write
    // an empty string so the layout stays fixed.
    w.Str(x && e->type == ELT_TEXT ? x->text : std::string());
    // Blocks of box and raster elements.
    std::string box;
    // The box data is a global memory handle. The copy is limited to GlobalSize so a dataSize
    // larger than the block cannot read past it. If the lock fails, an empty block is written.
    if (e->type == ELT_BOX && e->box.data && e->box.dataSize > 0) {
        if (const void* p = GlobalLock(e->box.data)) {
            box.assign(static_cast<const char*>(p),
                       std::min<size_t>(size_t(e->box.dataSize), GlobalSize(e->box.data)));
            GlobalUnlock(e->box.data);
        }
    }
    w.Str(box);
    // The compressed and pixel blocks of a raster each go out as counted bytes, or as a bare zero
    // count when absent.
    if (e->type == ELT_RASTER && e->raster.compressed && e->raster.compressedSize > 0)
        w.Bytes(e->raster.compressed, size_t(e->raster.compressedSize));
    else
        w.U32(0);
    if (e->type == ELT_RASTER && e->raster.pixels && e->raster.pixelSize > 0)
        w.Bytes(e->raster.pixels, size_t(e->raster.pixelSize));
    else
        w.U32(0);
    // Per-element data of the engine.
    if (x && x->userData.size() == kUserDataSize) w.Bytes(x->userData.data(), kUserDataSize); else w.U32(0);
    // Tags go out as (key, value) pairs in map order.
    w.U32(x ? uint32_t(x->tags.size()) : 0);
    if (x)
        for (auto& [k, v] : x->tags) {
            w.I32(k);
            w.I32(v);
        }
    // The flag byte and the string are always written (empty when there is no tag text), so each
    // element has the same field sequence.
    w.U8(x && x->hasTagText ? 1 : 0);
    w.Str(x && x->hasTagText ? x->tagText : std::string());
    w.U32(x ? uint32_t(x->extra.size()) : 0);
    if (x)
        for (auto& [k, v] : x->extra) {
            w.I32(k);
            w.U64(uint64_t(v));
        }
    // Figure references name their header by position.
    int32_t headerIndex = -1;
    // -1 means no header: either the element is not a figure reference, or its header is not in
    // the list. The search is linear in the number of headers for each reference.
    if (e->type == ELT_FIGURE_REF && e->groupHeader) {
        auto it = std::find(headers.begin(), headers.end(), e->groupHeader);
        if (it != headers.end()) headerIndex = int32_t(it - headers.begin());
    }
    w.I32(headerIndex);
    // Members.
    std::vector<const ElementRecord*> members;
    // Only groups and figure headers carry members. At kMaxDepth the count is written as 0.
    if ((IsGroupType(e->type) || e->type == ELT_FIGURE_HEADER) && depth < kMaxDepth)
        for (const ElementRecord* m : DirectMembers(e)) members.push_back(m);
    w.U32(uint32_t(members.size()));
    // Pre-order recursion: each member is written whole, with its own members, before the next
    // sibling.
    for (const ElementRecord* m : members) PutElement(w, d, m, headers, depth + 1);
}

// Returns the bitmap as bottom-up 24-bit rows. Without a bitmap, on any GDI failure, or for a side
// above 2048, it returns an empty string with width and height 0.
std::string PreviewBits(HBITMAP bmp, int& width, int& height)
{
    width = height = 0;
    BITMAP bm{};
    if (!bmp || GetObjectType(bmp) != OBJ_BITMAP || !GetObjectA(bmp, sizeof bm, &bm)) return std::string();
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0 || bm.bmWidth > 2048 || bm.bmHeight > 2048) return std::string();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    // Rows are padded to 4 bytes. Example: width 10 gives 30 bytes, rounded up to 32.
    const size_t stride = (size_t(bm.bmWidth) * 3 + 3) & ~size_t(3);
    std::string bits(stride * bm.bmHeight, '\0');
    HDC dc = GetDC(nullptr);
    // A positive biHeight asks for bottom-up rows; MakePreview hands them back the same way.
    int lines = dc ? GetDIBits(dc, bmp, 0, bm.bmHeight, &bits[0], &bi, DIB_RGB_COLORS) : 0;
    if (dc) ReleaseDC(nullptr, dc);
    // A partial copy gives no preview rather than a torn one.
    if (lines != bm.bmHeight) return std::string();
    width = bm.bmWidth;
    height = bm.bmHeight;
    return bits;
}

// A section: its header goes out with length and checksum 0, both patched in
// when the section ends.
class SectionScope {
public:
    // Writes the 20-byte section header with zero length and checksum. The checksum then starts
    // after it, so the header is not covered by its own CRC.
    SectionScope(Writer& w, uint32_t tag) : m_w(w)
    {
        m_w.U32(tag);
        m_w.U32(0);
        m_w.U64(0);
        m_w.U32(0);
        m_start = m_w.Pos();
        m_w.BeginChecksum();
    }
    // Runs when the section's block ends. The length is patched as a u64 at start − 12, and the
    // CRC at start − 4.
    ~SectionScope()
    {
        const uint32_t crc = m_w.EndChecksum();
        const uint64_t size = m_w.Pos() - m_start;
        m_w.Patch(m_start - 12, &size, 8);
        m_w.Patch(m_start - 4, &crc, 4);
    }

private:
    Writer& m_w;
    uint64_t m_start;
};

// The file header goes first with its length and checksum zero, followed by five sections in a
// fixed order. Their count is written as the constant 5.
void Serialize(Writer& w, Database& d, DrawingDb* db, uint32_t variant)
{
    char header[kHeaderSize] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    // Bytes 8..23: format version, reader version, variant, section count.
    const uint32_t words[4] = {kFormatVersion, kReaderVersion, variant, 5 /* sections */};
    std::memcpy(header + 8, words, sizeof words);
    // Length (24) and header checksum (32) are patched in at the end.
    w.Raw(header, sizeof header);
    {
        // The page state and the page-0 transform are written as raw structs, followed by page 0's
        // info.
        SectionScope section(w, TAG_INFO);
        w.Raw(&db->pageState, sizeof db->pageState);
        w.Raw(&db->page0, sizeof db->page0);
        PutInfo(w, d, 0, *d.Info(0));
    }
    {
        // Always written, even without a bitmap: width 0, height 0 and an empty string.
        SectionScope section(w, TAG_PREVIEW);
        int width, height;
        std::string bits = PreviewBits(db->previewBitmap, width, height);
        w.I32(width);
        w.I32(height);
        w.Str(bits);
    }
    {
        SectionScope section(w, TAG_PAGES);
        std::vector<int> pages;
        // Only pages that exist are written, each with its number, so the load can refuse
        // duplicates and out-of-range numbers.
        for (int p = 1; p <= kMaxPage; ++p)
            if (d.Page(p)) pages.push_back(p);
        w.U32(uint32_t(pages.size()));
        for (int p : pages) {
            const PageRecord& r = *d.Page(p);
            w.I32(p);
            w.I32(r.engine0);
            w.I32(r.externalReference);
            w.I32(r.referenceChanged);
            w.I32(r.pageKind);
            w.I32(r.geodetic);
            w.I32(r.parentPage);
            PutInfo(w, d, p, r.info);
            w.Raw(r.shortFormatTag, sizeof r.shortFormatTag);
            w.Raw(r.engineTail, sizeof r.engineTail);
            w.Raw(&r.placement, sizeof r.placement);
            w.Raw(&r.absolutePlacement, sizeof r.absolutePlacement);
        }
    }
    // The list is taken once so references inside headers and in the element chain use the same
    // positions.
    const std::vector<ElementRecord*> headers = HeaderList(d);
    {
        SectionScope section(w, TAG_FIGURES);
        w.U32(uint32_t(headers.size()));
        for (ElementRecord* h : headers) PutElement(w, d, h, headers, 0);
    }
    {
        SectionScope section(w, TAG_ELEMENTS);
        // The load reads exactly this many chain elements and then requires the section to end, so
        // d.count must match the chain length.
        w.U32(uint32_t(d.count));
        for (ElementRecord* e = d.first; e; e = e->next) PutElement(w, d, e, headers, 0);
    }
    // The final length lands at offset 24. The header CRC is then taken over bytes 0..31 of the
    // local copy, which already holds that length. Patching 36 bytes rewrites the magic and words
    // unchanged.
    const uint64_t length = w.Pos();
    std::memcpy(header + 24, &length, 8);
    const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(header), 32);
    std::memcpy(header + 32, &crc, 4);
    w.Patch(0, header, 36);
    // Hands the last buffered bytes to the sink; Writer does not flush on destruction.
    w.Flush();
}

// Writes the drawing to a temporary file beside the target, then replaces the target.
int Save(const char* path, DrawingDb* db, int* flags, uint32_t variant)
{
    // The flag word is optional, and an unwritable one is treated as absent. It reads 0 unless a
    // disk-full error is seen.
    if (flags && !IsBadWritePtr(flags, sizeof *flags)) *flags = 0; else flags = nullptr;
    Database* d = FromBlock(db);
    if (!d || !path || IsBadStringPtrA(path, MAX_PATH) || !*path) return 0;
    // The temporary file sits beside the target, so the final move is a rename within one
    // directory.
    const std::string temp = std::string(path) + ".kvtmp";
    // CREATE_ALWAYS truncates a temporary file left by an earlier stopped save. A share mode of 0
    // keeps others out while writing.
    HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (flags && (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)) *flags = SAVE_DISK_FULL;
        return 0;
    }
    FileSink sink(h);
    bool ok = true;
    // Only allocation failure is caught here; write errors live in the sink's flags.
    try {
        Writer w(sink);
        Serialize(w, *d, db, variant);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // The abort seam returns without deleting, leaving a partial temporary file as a crash would.
    if (sink.Died()) {
        CloseHandle(h);   // the temporary file stays behind, as after a crash
        return 0;
    }
    // The data is forced to disk before the rename, so the replaced target is never backed by
    // unwritten data.
    ok = ok && !sink.Failed() && FlushFileBuffers(h);
    if (flags && sink.DiskFull()) *flags = SAVE_DISK_FULL;
    CloseHandle(h);
    if (!ok) {
        DeleteFileA(temp.c_str());
        return 0;
    }
    // Replaces the target in one step; write-through makes the move itself durable. On failure the
    // target stays as it was and the temporary file is removed.
    if (!MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temp.c_str());
        return 0;
    }
    return SAVE_WRITTEN;
}

// ---- reading --------------------------------------------------------------------------------

struct Damage {
    // The LOAD_ flag the caller receives.
    int flag;
};

// A bounds-checked cursor over one section. Any overrun throws Damage with the flag the section
// was opened with.
class Reader {
public:
    Reader(const uint8_t* p, size_t n, int damageFlag) : m_p(p), m_n(n), m_flag(damageFlag) {}
    void Need(size_t n) const
    {
        // Compares against the bytes left instead of adding to m_o, so a huge n cannot wrap
        // around. m_o never passes m_n.
        if (n > m_n - m_o) throw Damage{m_flag};
    }
    uint8_t U8() { return Get<uint8_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    uint32_t U32() { return Get<uint32_t>(); }
    int32_t I32() { return Get<int32_t>(); }
    uint64_t U64() { return Get<uint64_t>(); }
    double F64() { return Get<double>(); }
    void Raw(void* out, size_t n)
    {
        Need(n);
        std::memcpy(out, m_p + m_o, n);
        m_o += n;
    }
    // Copies the counted bytes out; the length is bounded by max.
    std::string Str(size_t max)
    {
        const Span s = Bytes(max);
        return std::string(s.p, s.n);
    }
    // A counted byte string left where it is.
    struct Span {
        const char* p;
        size_t n;
        bool empty() const { return n == 0; }
        size_t size() const { return n; }
        const char* data() const { return p; }
        // Up to the first zero byte.
        std::string Text() const { return std::string(p, strnlen(p, n)); }
    };
    // The length is checked against max before the bounds check. This lets callers cap strings to
    // the size of their record buffers, e.g. text to kTextStringSize − 1.
    Span Bytes(size_t max)
    {
        uint32_t n = U32();
        if (n > max) throw Damage{m_flag};
        Need(n);
        Span s{reinterpret_cast<const char*>(m_p + m_o), n};
        m_o += n;
        return s;
    }
    // A count whose items take at least `itemBytes` each.
    uint32_t Count(size_t itemBytes)
    {
        uint32_t n = U32();
        // A plausibility check: count × minimum item size must fit in the bytes left, so a forged
        // count cannot drive long loops or large allocations. The product is taken in 64 bits.
        // Example: 100 bytes left, itemBytes 8, n 13 gives 104 > 100, which is damage.
        if (itemBytes && uint64_t(n) * itemBytes > m_n - m_o) throw Damage{m_flag};
        return n;
    }
    // Lets the element section refuse trailing bytes after the last counted element.
    bool AtEnd() const { return m_o == m_n; }
    int Flag() const { return m_flag; }

private:
    // Reads a value in its in-memory byte order, as Writer wrote it.
    template <class T> T Get()
    {
        T v;
        Raw(&v, sizeof v);
        return v;
    }
    const uint8_t* m_p;
    size_t m_n;
    size_t m_o = 0;
    int m_flag;
};

// Mirrors PutLayers. Layer names go through SetLayerName into the database's own buffers, since
// the file holds no pointers.
void GetLayers(Reader& r, Database& d, int page, PageLayerBlock& lb)
{
    lb.inputLayer = r.I32();
    r.Raw(lb.displayMask, sizeof lb.displayMask);
    r.Raw(lb.detectMask, sizeof lb.detectMask);
    r.Raw(lb.lockMask, sizeof lb.lockMask);
    r.Raw(lb.groupNames, sizeof lb.groupNames);
    // Each group name is cut at its last byte, so a name without a zero stays inside its field.
    for (auto& g : lb.groupNames) g[kGroupNameSize - 1] = '\0';
    r.Raw(lb.engine, sizeof lb.engine);
    // The table is cleared so nothing from before points anywhere. Load's RepairNamePointers fills
    // it once all pages are read.
    std::memset(lb.layerNames, 0, sizeof lb.layerNames);
    // Each entry takes at least 6 bytes: a u16 index and a u32 length.
    uint32_t n = r.Count(6);
    // More entries than layers cannot come from PutLayers.
    if (n > kLayerCount) throw Damage{r.Flag()};
    for (uint32_t k = 0; k < n; ++k) {
        uint16_t i = r.U16();
        std::string name = r.Str(kLayerNameSize - 1);
        // A name with an inner zero byte would be cut by c_str(), so it counts as damage, as does
        // an index past the layer count.
        if (i >= kLayerCount || name.find('\0') != std::string::npos) throw Damage{r.Flag()};
        d.SetLayerName(page, i, name.c_str());
    }
}

// Puts a zero in the last byte of each fixed text field, so later string use stops inside the
// field. The field sizes are 257 and 32 bytes.
void TerminateTexts(DrawingInfo& di)
{
    auto cut = [](char* s, size_t n) { s[n - 1] = '\0'; };
    cut(di.fileName, sizeof di.fileName);
    cut(di.formatTag, sizeof di.formatTag);
    for (char* s : {di.text294, di.text551, di.text808, di.drawingName, di.text1322, di.text1579, di.text1836,
                    di.text2121, di.text2378, di.text2635, di.memoNumber, di.author, di.text3406, di.comment})
        cut(s, 257);
    for (char* s : {di.drawingNumber, di.key1, di.key2, di.key3}) cut(s, 32);
}

// Mirrors PutInfo. Style names are cut to their buffers, and a dash count outside 0..16 becomes 0.
void GetInfo(Reader& r, Database& d, int page, PageInfo& info)
{
    r.Raw(&info.drawing, sizeof info.drawing);
    TerminateTexts(info.drawing);
    r.Raw(info.engine4223, sizeof info.engine4223);
    info.lengthEps = r.F64();
    info.angleEpsCos = r.F64();
    info.angleEpsSin = r.F64();
    r.Raw(info.engine4259, sizeof info.engine4259);
    GetLayers(r, d, page, info.layers);
    r.Raw(info.lineStyles, sizeof info.lineStyles);
    for (auto& s : info.lineStyles) {
        s.name[sizeof s.name - 1] = '\0';
        if (s.dashCount < 0 || s.dashCount > 16) s.dashCount = 0;
    }
    r.Raw(info.colors, sizeof info.colors);
    for (auto& c : info.colors) c.name[sizeof c.name - 1] = '\0';
    r.Raw(info.penWidths, sizeof info.penWidths);
}

// Empty gives a null pointer. Otherwise the bytes go into freshly committed pages, and a failure
// is reported as out of memory.
template <class Bytes> void* VirtualCopy(const Bytes& s)
{
    if (s.empty()) return nullptr;
    void* p = VirtualAlloc(nullptr, s.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!p) throw Damage{LOAD_OUT_OF_MEMORY};
    std::memcpy(p, s.data(), s.size());
    return p;
}

// All counted parts of the element are read and checked before a record is taken. The record is
// marked detached at once, so if reading stops later it is released with the fresh database.
ElementRecord* GetElement(Reader& r, Database& d, const std::vector<ElementRecord*>& headers, int depth,
                          bool asHeader)
{
    // Stops nesting beyond the limit PutElement writes.
    if (depth > kMaxDepth) throw Damage{r.Flag()};
    ElementRecord data;
    // The whole record is zeroed so bytes past the data part start at zero.
    std::memset(&data, 0, sizeof data);
    r.Raw(&data, kElementDataSize);
    // Page 0 and pages 1..kMaxPage are the valid range.
    if (data.page < 0 || data.page > kMaxPage) throw Damage{r.Flag()};
    const Reader::Span text = r.Bytes(kTextStringSize - 1);
    const Reader::Span box = r.Bytes(0x7FFFFFFF);
    const Reader::Span compressed = r.Bytes(0x7FFFFFFF);
    const Reader::Span pixels = r.Bytes(0x7FFFFFFF);
    const Reader::Span user = r.Bytes(kUserDataSize);
    // User data is either absent or exactly kUserDataSize bytes, as PutElement writes it.
    if (!user.empty() && user.size() != kUserDataSize) throw Damage{r.Flag()};
    std::map<int, int> tags;
    // Each pair takes 8 bytes. A repeated key keeps the later value.
    for (uint32_t n = r.Count(8); n-- > 0;) {
        int32_t k = r.I32();
        tags[k] = r.I32();
    }
    const bool hasTagText = r.U8() != 0;
    const Reader::Span tagText = r.Bytes(kTagTextSize - 1);
    std::map<int, INT_PTR> extra;
    // Each pair takes 12 bytes: an i32 key and a u64 value.
    for (uint32_t n = r.Count(12); n-- > 0;) {
        int32_t k = r.I32();
        extra[k] = INT_PTR(r.U64());
    }
    int32_t headerIndex = r.I32();
    // While the figure section is read, `headers` holds only the headers already read, so a header
    // can name only headers before it.
    if (headerIndex < -1 || (headerIndex >= 0 && size_t(headerIndex) >= headers.size())) throw Damage{LOAD_DAMAGED_GROUPS};

    ElementRecord* e = d.Allocate();
    if (!e) throw Damage{LOAD_OUT_OF_MEMORY};
    std::memcpy(e, &data, kElementDataSize);
    e->engineFlags = STATE_DETACHED;   // released with the database if reading stops
    // The figure section holds headers only, whatever type its records carry.
    if (asHeader) e->type = ELT_FIGURE_HEADER;
    // The pointer bytes read from the file are never used.
    e->text.string = nullptr;
    // The record's text pointer points into the ext string, so that string must not be reassigned
    // while the record uses it.
    if (e->type == ELT_TEXT) {
        ElementExt& x = d.Ext(e);
        x.text = text.Text();
        e->text.string = x.text.c_str();
    }
    // The data handle is movable and zero-filled. If locking it fails, the block stays zeroed with
    // its size kept.
    if (e->type == ELT_BOX) {
        e->box.data = nullptr;
        e->box.dataSize = 0;
        if (!box.empty()) {
            HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, box.size());
            if (!g) throw Damage{LOAD_OUT_OF_MEMORY};
            if (void* p = GlobalLock(g)) {
                std::memcpy(p, box.data(), box.size());
                GlobalUnlock(g);
            }
            e->box.data = g;
            e->box.dataSize = int32_t(box.size());
        }
    }
    if (e->type == ELT_RASTER) {
        // Both pointers are cleared first, so a throw in either copy leaves only null or owned
        // pointers in the record.
        e->raster.compressed = e->raster.pixels = nullptr;
        e->raster.compressed = VirtualCopy(compressed);
        e->raster.compressedSize = int32_t(compressed.size());
        e->raster.pixels = VirtualCopy(pixels);
        e->raster.pixelSize = int32_t(pixels.size());
    }
    // An ext is made only when there is extra data, so elements without it stay without one.
    if (!user.empty() || !tags.empty() || hasTagText || !extra.empty()) {
        ElementExt& x = d.Ext(e);
        if (!user.empty()) x.userData.assign(user.p, user.p + user.n);
        x.tags = std::move(tags);
        x.hasTagText = hasTagText;
        x.tagText = tagText.Text();
        x.extra = std::move(extra);
    }
    // The stored index is turned back into the header pointer.
    if (e->type == ELT_FIGURE_REF) e->groupHeader = headerIndex >= 0 ? headers[headerIndex] : nullptr;
    // Each member takes at least one record's data.
    uint32_t members = r.Count(kElementDataSize);
    // Only groups and figure headers may have members.
    if (members && !(IsGroupType(e->type) || e->type == ELT_FIGURE_HEADER)) throw Damage{LOAD_DAMAGED_GROUPS};
    for (uint32_t i = 0; i < members; ++i) {
        ElementRecord* m = GetElement(r, d, headers, depth + 1, false);
        // Appending with no position keeps members in the order they were written.
        d.AddMember(e, m, nullptr);
    }
    return e;
}

// Points into the file bytes, so it is valid only while the FileBytes that holds them lives.
struct Section {
    uint32_t tag;
    const uint8_t* data;
    size_t size;
};

struct Parsed {
    uint32_t variant = 0;
    std::vector<Section> sections;
    // With repeated tags, the first section wins.
    const Section* Find(uint32_t tag) const
    {
        for (const Section& s : sections)
            if (s.tag == tag) return &s;
        return nullptr;
    }
};

// Checks the header and every section's length and checksum. Throws Damage.
Parsed ParseContainer(const uint8_t* p, size_t fileSize, bool acceptNewer)
{
    struct {
        size_t n;
        size_t size() const { return n; }
    } file{fileSize};
    // Too short for a header, or a wrong magic: not a drawing at all.
    if (file.size() < kHeaderSize || std::memcmp(p, kMagic, sizeof kMagic) != 0) throw Damage{LOAD_NOT_A_DRAWING};
    uint32_t crc;
    std::memcpy(&crc, p + 32, 4);
    // The header CRC covers bytes 0..31, the length included.
    if (crc != Crc32(p, 32)) throw Damage{LOAD_UNKNOWN_FORMAT};
    // No checksum covers the reserved bytes: written zero, anything else is damage.
    for (size_t i = 36; i < kHeaderSize; ++i)
        if (p[i] != 0) throw Damage{LOAD_UNKNOWN_FORMAT};
    uint32_t version, reader, variant, count;
    uint64_t length;
    std::memcpy(&version, p + 8, 4);
    std::memcpy(&reader, p + 12, 4);
    std::memcpy(&variant, p + 16, 4);
    std::memcpy(&count, p + 20, 4);
    std::memcpy(&length, p + 24, 8);
    // This flag comes from bit 1 of the caller's flag word.
    if (reader > kFormatVersion && !acceptNewer) throw Damage{LOAD_NEWER_VERSION};
    if (version == 0) throw Damage{LOAD_UNKNOWN_FORMAT};
    // The stored length must match the file exactly, so truncated or extended files are refused.
    if (length != file.size()) throw Damage{LOAD_DAMAGED_ELEMENTS};
    Parsed out;
    out.variant = variant;
    size_t o = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        // Each section header needs 20 bytes.
        if (file.size() - o < 20) throw Damage{LOAD_DAMAGED_ELEMENTS};
        uint32_t tag, compression, sum;
        uint64_t size;
        std::memcpy(&tag, p + o, 4);
        std::memcpy(&compression, p + o + 4, 4);
        std::memcpy(&size, p + o + 8, 8);
        std::memcpy(&sum, p + o + 16, 4);
        o += 20;
        // A damaged section is reported by what it holds: info, groups, or elements for all
        // others.
        const int damage = tag == TAG_INFO ? LOAD_DAMAGED_INFO
                           : tag == TAG_FIGURES ? LOAD_DAMAGED_GROUPS : LOAD_DAMAGED_ELEMENTS;
        // The size is checked against the bytes left before summing, so Crc32 never reads past the
        // file.
        if (size > file.size() - o) throw Damage{damage};
        if (Crc32(p + o, size_t(size)) != sum) throw Damage{damage};
        // Compression is judged only after the checksum holds, so a damaged file is reported as
        // damage.
        if (compression != 0) throw Damage{LOAD_UNKNOWN_COMPRESSION};
        out.sections.push_back({tag, p + o, size_t(size)});
        o += size_t(size);
    }
    // Bytes after the last counted section are refused.
    if (o != file.size()) throw Damage{LOAD_DAMAGED_ELEMENTS};
    // INFO is the only required section; it is what even an info-only load needs.
    if (!out.Find(TAG_INFO)) throw Damage{LOAD_DAMAGED_INFO};
    return out;
}

// Reads the file into memory while sharing read and write access, so a file another process has
// open for writing can still be read.
bool ReadWholeFile(const char* path, std::string& out)
{
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // Files above kMaxFileSize are refused here too.
    bool ok = GetFileSizeEx(h, &size) && uint64_t(size.QuadPart) <= kMaxFileSize;
    if (ok) {
        try {
            out.resize(size_t(size.QuadPart));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    size_t done = 0;
    while (ok && done < out.size()) {
        DWORD got = 0;
        // Reads in pieces of up to 16 MiB. A read of 0 before the end counts as failure, e.g. when
        // the file shrank.
        DWORD want = DWORD(std::min<size_t>(out.size() - done, 1 << 24));
        if (!ReadFile(h, &out[done], want, &got, nullptr) || got == 0) ok = false;
        done += got;
    }
    CloseHandle(h);
    return ok;
}

// The bytes of a drawing file. The file is mapped into memory when it can be
// opened for reading with writers kept out (no copy, no fresh memory to fill);
// otherwise, and for an empty file, it is read whole.
class FileBytes {
public:
    // Releases in reverse order of creation: the view, the mapping, then the file.
    ~FileBytes()
    {
        if (m_view) UnmapViewOfFile(m_view);
        if (m_mapping) CloseHandle(m_mapping);
        if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
    }
    // Sharing only reads keeps writers out while mapped. If another process holds write access,
    // the open fails and the copy path is taken.
    bool Open(const char* path)
    {
        m_file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        LARGE_INTEGER size{};
        // An empty file cannot be mapped, so it goes to the copy path as well.
        if (m_file != INVALID_HANDLE_VALUE && GetFileSizeEx(m_file, &size) && size.QuadPart > 0 &&
            uint64_t(size.QuadPart) <= kMaxFileSize) {
            m_mapping = CreateFileMappingA(m_file, nullptr, PAGE_READONLY, 0, 0, nullptr);
            if (m_mapping) m_view = MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0);
            if (m_view) {
                m_data = static_cast<const uint8_t*>(m_view);
                m_size = size_t(size.QuadPart);
                return true;
            }
        }
        // Shared with a writer, empty, or not mappable: a copy in memory.
        if (!ReadWholeFile(path, m_copy)) return false;
        // Data and Size point at the copy when the file was not mapped.
        m_data = reinterpret_cast<const uint8_t*>(m_copy.data());
        m_size = m_copy.size();
        return true;
    }
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    HANDLE m_mapping = nullptr;
    void* m_view = nullptr;
    std::string m_copy;
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

// Bad dimensions or a size mismatch give no preview rather than failing the load. Only a section
// too short for its counted fields throws.
HBITMAP MakePreview(const Section* s)
{
    if (!s) return nullptr;
    Reader r(s->data, s->size, LOAD_DAMAGED_INFO);
    int32_t width = r.I32(), height = r.I32();
    std::string bits = r.Str(0x7FFFFFFF);
    if (width <= 0 || height <= 0 || width > 2048 || height > 2048) return nullptr;
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    // The bits must be exactly stride × height. Example: width 10, height 2 gives 32 × 2 = 64
    // bytes.
    if (bits.size() != stride * height) return nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(nullptr);
    if (!dc) return nullptr;
    // The bitmap is made compatible with the screen, and SetDIBits converts the 24-bit rows into
    // it. The caller takes ownership.
    HBITMAP bmp = CreateCompatibleBitmap(dc, width, height);
    if (bmp) SetDIBits(dc, bmp, 0, height, bits.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return bmp;
}

// Builds a complete fresh database from the file before touching the caller's block. Any Damage or
// allocation failure discards it and reports one flag. On input, bit 1 of the flag word accepts
// newer files; on output it holds 0 or a LOAD_ flag.
int Load(const char* path, DrawingDb* db, int* flags, bool infoOnly)
{
    int in = 0;
    // An unwritable flag word is ignored rather than read.
    if (flags && !IsBadWritePtr(flags, sizeof *flags)) in = *flags; else flags = nullptr;
    auto fail = [&](int flag) {
        if (flags) *flags = flag;
        return 0;
    };
    if (!db || IsBadWritePtr(db, sizeof(DrawingDb))) return fail(LOAD_NOT_A_DRAWING);
    if (!path || IsBadStringPtrA(path, MAX_PATH) || !*path) return fail(LOAD_NOT_A_DRAWING);
    FileBytes file;
    // A file that cannot be opened or read is reported as not a drawing.
    if (!file.Open(path)) return fail(LOAD_NOT_A_DRAWING);
    std::unique_ptr<Database> fresh;
    PageState pageState{};
    Page0Transform page0{};
    HBITMAP preview = nullptr;
    try {
        // The whole container is checked before any database exists.
        Parsed parsed = ParseContainer(file.Data(), file.Size(), (in & 1) != 0);
        // The database is given the caller's block as home but not installed yet.
        fresh = std::make_unique<Database>(db);
        Database& d = *fresh;
        {
            const Section* s = parsed.Find(TAG_INFO);
            Reader r(s->data, s->size, LOAD_DAMAGED_INFO);
            r.Raw(&pageState, sizeof pageState);
            r.Raw(&page0, sizeof page0);
            GetInfo(r, d, 0, *d.Info(0));
        }
        if (!infoOnly) {
            if (const Section* s = parsed.Find(TAG_PAGES)) {
                Reader r(s->data, s->size, LOAD_DAMAGED_INFO);
                // Each page takes at least 28 bytes: its number and six i32 fields.
                uint32_t n = r.Count(28);
                if (n > kMaxPage) throw Damage{LOAD_DAMAGED_INFO};
                for (uint32_t i = 0; i < n; ++i) {
                    int32_t page = r.I32();
                    // Duplicate or out-of-range page numbers are damage.
                    if (page <= 0 || page > kMaxPage || d.Page(page)) throw Damage{LOAD_DAMAGED_INFO};
                    PageRecord& rec = *d.CreatePage(page);
                    rec.engine0 = r.I32();
                    rec.externalReference = r.I32();
                    rec.referenceChanged = r.I32();
                    rec.pageKind = r.I32();
                    rec.geodetic = r.I32();
                    rec.parentPage = r.I32();
                    // An out-of-range parent is repaired to 0 rather than refused.
                    if (rec.parentPage < 0 || rec.parentPage > kMaxPage) rec.parentPage = 0;
                    GetInfo(r, d, page, rec.info);
                    r.Raw(rec.shortFormatTag, sizeof rec.shortFormatTag);
                    r.Raw(rec.engineTail, sizeof rec.engineTail);
                    r.Raw(&rec.placement, sizeof rec.placement);
                    r.Raw(&rec.absolutePlacement, sizeof rec.absolutePlacement);
                }
            }
            std::vector<ElementRecord*> headers;
            if (const Section* s = parsed.Find(TAG_FIGURES)) {
                Reader r(s->data, s->size, LOAD_DAMAGED_GROUPS);
                // Each header is linked and listed before the next is read, so later headers and
                // chain elements can name it by index.
                uint32_t n = r.Count(kElementDataSize);
                for (uint32_t i = 0; i < n; ++i) {
                    ElementRecord* h = GetElement(r, d, headers, 0, true);
                    d.LinkHeader(h);
                    headers.push_back(h);
                }
            }
            if (const Section* s = parsed.Find(TAG_ELEMENTS)) {
                Reader r(s->data, s->size, LOAD_DAMAGED_ELEMENTS);
                uint32_t n = r.Count(kElementDataSize);
                for (uint32_t i = 0; i < n; ++i) d.LinkLast(GetElement(r, d, headers, 0, false));
                // Bytes after the counted elements mean the count and the data disagree.
                if (!r.AtEnd()) throw Damage{LOAD_DAMAGED_ELEMENTS};
            }
        }
        // The preview is read for info-only loads as well.
        preview = MakePreview(parsed.Find(TAG_PREVIEW));
    } catch (const Damage& damage) {
        // The fresh database is destroyed on return, releasing every record already taken, since
        // each was marked detached.
        return fail(damage.flag);
    } catch (const std::bad_alloc&) {
        return fail(LOAD_OUT_OF_MEMORY);
    }
    // Everything is read: only now the caller's block changes.
    for (int p = 0; p <= kMaxPage; ++p) fresh->RepairNamePointers(p);
    // A preview made by the old database is dropped from the block first, so the block does not
    // keep that database's bitmap handle.
    if (FromBlock(db) && db->previewBitmap && db->previewBitmap == FromBlock(db)->ownPreview) db->previewBitmap = nullptr;
    fresh->ownPreview = preview;
    Install(db, std::move(fresh));
    db->pageState = pageState;
    // Page 0 is always shown after a load.
    SetPageBit(db->pageState.pageDisplayMask, 0, true);
    // A current page the new database lacks falls back to page 0.
    if (db->pageState.currentPage < 0 || db->pageState.currentPage > kMaxPage ||
        !db->engine->HasPage(db->pageState.currentPage))
        db->pageState.currentPage = 0;
    db->page0 = page0;
    // When no preview was made, a bitmap the caller set stays in the block.
    if (preview) db->previewBitmap = preview;
    // The files keep no view of their own: the view record's word is given
    // back, so that the caller fits the new drawing into its view.
    if (!infoOnly) db->viewRecord = 0;
    // Publishes the new chain head and undo pointers into the caller's block.
    db->engine->SyncBlock(db);
    if (flags) *flags = 0;
    return 1;
}

}  // namespace

namespace kelvora_engine {
// Arms the save seam. For example, 1000 makes a save write the first 1000 bytes of its temporary
// file, then return 0 and leave that file behind; -1 turns it off.
void SetSaveAbortPoint(long long bytes) { g_abortPoint = bytes; }
}  // namespace kelvora_engine

// The two save entry points differ only in the variant written at offset 16.
int MZioSaveFileOfCWX(const char* path, DrawingDb* db, int* flags) { return Save(path, db, flags, 0); }
int MZioSaveFileOfCWU(const char* path, DrawingDb* db, int* flags) { return Save(path, db, flags, 1); }
// All load entry points share one reader; the variant in the header does not change how a file is
// read.
int MZioLoadFileOfCWX(const char* path, DrawingDb* db, int* flags) { return Load(path, db, flags, false); }
int MZioLoadFileOfCWU(const char* path, DrawingDb* db, int* flags) { return Load(path, db, flags, false); }
int MZioLoadFileOfCW2(const char* path, DrawingDb* db, int* flags) { return Load(path, db, flags, false); }
int MZioLoadFileOfFDA(const char* path, DrawingDb* db, int* flags) { return Load(path, db, flags, false); }
int MZioLoadFileOfCAD(const char* path, DrawingDb* db, int* flags) { return Load(path, db, flags, false); }
// Info-only loads read the INFO and PREVIEW sections. Pages, figures and elements are skipped, and
// the caller's view record is kept.
int MZioLoadInfoOfCWX(const char* path, DrawingDb* db, int* flags) { return Load(path, db, flags, true); }
int MZioLoadInfoOfCWU(const char* path, DrawingDb* db, int* flags) { return Load(path, db, flags, true); }
int MZioLoadInfoOfCW2(const char* path, DrawingDb* db, int* flags) { return Load(path, db, flags, true); }
