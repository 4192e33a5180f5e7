/*
 * Reads and edits the key/value record text of an element tag in place. Each operation first runs
 * ParseTagRecord to check the header and learn the value width and entry count, then finds entry i
 * at 10 + i × (8 + width). BuildEntry pads keys to 8 characters and fits values to the width,
 * except a link value that is longer. The writers return 1 or 0 and leave the text unchanged on 0.
 */
#include "cmdhost/TagRecord.h"

#include <cstring>

const char kTagSignature[] = "OKAVI";
const char kTagNewRecord[] = "OKAVI20000";
const char kTagLinkKey[] = "Z01LINK";

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Fit(std::string s, size_t width)
{
    // resize both pads with spaces and cuts: at width 8, "AB" gains six spaces and "ABCDEFGHIJ"
    // becomes "ABCDEFGH".
    s.resize(width, ' ');
    return s;
}

// The key as stored: cut or padded to 8 characters.
std::string StoredKey(const char* key) { return Fit(std::string(key, strnlen(key, kTagKeyWidth)), kTagKeyWidth); }

// An entry of key and value. An ordinary value is padded and cut to the width; a link value is
// padded when shorter and kept whole otherwise.
std::string BuildEntry(const char* key, const char* value, size_t width, bool link)
{
    std::string entry = StoredKey(key) + value;
    // A link value is fitted only when shorter than the width, so a 40-character link at width 16
    // keeps its whole 48-character entry.
    if (!link || entry.size() < kTagKeyWidth + width)
        entry = Fit(std::move(entry), kTagKeyWidth + width);
    return entry;
}

std::string CutAtSpace(const std::string& s)
{
    const size_t space = s.find(' ');
    return space == std::string::npos ? s : s.substr(0, space);
}

bool IsFileNameLink(const std::string& value)
{
    // A value shorter than 8 characters compares unequal, so it is never a file-name link.
    return value.compare(0, 8, "C&OP_FN:") == 0 || value.compare(0, 8, "OPEN_FN:") == 0;
}

}  // namespace

bool ParseTagRecord(const std::string& text, TagRecordLayout* out)
{
    if (text.size() < kTagHeaderSize || text.compare(0, 5, kTagSignature) != 0)
        return false;
    if (!IsDigit(text[5]) || !IsDigit(text[6]))
        return false;
    TagRecordLayout layout;
    // Any format digit other than '1' gives width 16, so a new record (format 2, count 0) uses 16.
    layout.width = text[5] == '1' ? 10 : 16;
    layout.count = text[6] - '0';
    // The text must cover every counted entry: width 16 with 2 entries needs at least 10 + 2 × 24
    // = 58 characters, and text beyond that is allowed.
    if (text.size() < layout.EntryOffset(layout.count))
        return false;
    if (out)
        *out = layout;
    return true;
}

int AddTagEntry(std::string& record, const char* key, const char* value)
{
    TagRecordLayout layout;
    // The count digit can reach at most '9': a record already holding nine entries is refused.
    if (!key || !value || !ParseTagRecord(record, &layout) || layout.count > 8)
        return 0;
    const bool link = std::strcmp(key, kTagLinkKey) == 0;
    const std::string entry = BuildEntry(key, value, layout.width, link);
    // A link of 260 characters plus the 8-character key gives 268, above 259, and is refused.
    if (entry.size() > kTagEntryMax || record.size() + entry.size() > kTagRecordMax)
        return 0;
    // The count goes up only after every check has passed, so a refusal leaves the text as it was.
    record[6] = static_cast<char>(record[6] + 1);
    record += entry;
    return 1;
}

int UpdateTagEntry(std::string& record, int index, const char* key, const char* value)
{
    TagRecordLayout layout;
    if (!key || !value || !ParseTagRecord(record, &layout) || index < 0 || index >= layout.count)
        return 0;
    const size_t at = layout.EntryOffset(index);
    const bool last = index == layout.count - 1;
    // A stored link is recognised by comparing the padded key at the start of the entry.
    const bool wasLink = record.compare(at, kTagKeyWidth, StoredKey(kTagLinkKey)) == 0;
    // Link handling applies only to the last entry; an earlier entry with the link key is
    // rewritten at its fixed size.
    const bool link = last && (wasLink || std::strcmp(key, kTagLinkKey) == 0);
    const std::string entry = BuildEntry(key, value, layout.width, link);
    if (link) {
        if (entry.size() > kTagEntryMax || at + entry.size() > kTagRecordMax)
            return 0;
        // Replacing up to npos drops whatever followed, so the text ends right after the new link
        // entry.
        record.replace(at, std::string::npos, entry);
    } else {
        // The entry is exactly 8 + width here, so the entries after it stay in place.
        record.replace(at, entry.size(), entry);
    }
    return 1;
}

bool ReadTagEntry(const std::string& record, int index, std::string* key, std::string* value)
{
    TagRecordLayout layout;
    if (!ParseTagRecord(record, &layout) || index < 0 || index >= layout.count)
        return false;
    const size_t at = layout.EntryOffset(index);
    *key = CutAtSpace(record.substr(at, kTagKeyWidth));
    const std::string raw = record.substr(at + kTagKeyWidth, layout.width);
    // Only a link whose value starts with a file-name prefix reads past the width; other links are
    // cut like any other value.
    if (*key != kTagLinkKey || !IsFileNameLink(raw)) {
        *value = CutAtSpace(raw);
        return true;
    }
    // The name runs to the end of the text; only the padding after it goes. (A space byte is
    // never the second byte of a double-byte character, so trimming bytes is safe.)
    std::string name = record.substr(at + kTagKeyWidth);
    // Only the trailing spaces go; spaces inside the file name stay, unlike the cut at the first
    // space for other values.
    name.erase(name.find_last_not_of(' ') + 1);
    *value = name;
    return true;
}

bool TagRecordMatches(const std::string& record, const char* key, const char* value)
{
    TagRecordLayout layout;
    if (!ParseTagRecord(record, &layout))
        return false;
    // Both null, or both empty, match any sound record, even one with no entries.
    if ((!key && !value) || (key && value && !*key && !*value))
        return true;
    for (int i = 0; i < layout.count; ++i) {
        const size_t at = layout.EntryOffset(i);
        const std::string k = CutAtSpace(record.substr(at, kTagKeyWidth));
        const std::string v = CutAtSpace(record.substr(at + kTagKeyWidth, layout.width));
        if ((!key || k == key) && (!value || v == value))
            return true;
        // The scan stops after a link entry, since its value may run past the fixed entry size.
        if (k == kTagLinkKey)
            break;
    }
    return false;
}
