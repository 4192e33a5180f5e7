// The key/value table a drawing element carries in its tag text (tag 210 non-zero), and the
// link entry under the key "Z01LINK". The text is stored in the drawing file; its layout is:
//   0..4 "OKAVI", 5 format digit ('1': values 10 wide, any other digit: 16 wide),
//   6 entry count digit, 7..9 "000", then the entries: a key padded to 8 characters followed
//   by a value padded to the value width. A link value is not cut to the width, so a link
//   is the last entry a record can usefully hold.
#pragma once

#include <cstddef>
#include <string>

constexpr int kTagRecordNumber = 210;        // the tag that says "the tag text is a record"
constexpr size_t kTagRecordMax = 299;        // characters of a record text
constexpr size_t kTagEntryMax = 259;         // characters of one entry, key and value
constexpr size_t kTagKeyWidth = 8;
constexpr size_t kTagHeaderSize = 10;
constexpr size_t kTagBufferSize = 30;        // the module's key and value buffers
constexpr size_t kTagLinkValueSize = 300;    // the module's value buffer for a file-name link
extern const char kTagSignature[];           // "OKAVI"
extern const char kTagNewRecord[];           // "OKAVI20000"
extern const char kTagLinkKey[];             // "Z01LINK"

// What the head of a record text says, once it has been found sound: the signature, digits for
// format and count, and text for every entry the count promises.
struct TagRecordLayout {
    size_t width = 0;   // value width W
    int count = 0;
    size_t EntrySize() const { return kTagKeyWidth + width; }
    size_t EntryOffset(int index) const { return kTagHeaderSize + static_cast<size_t>(index) * EntrySize(); }
};

// False for a damaged text (the element then counts as untagged).
bool ParseTagRecord(const std::string& text, TagRecordLayout* out);

// Appends an entry; 0 (text unchanged) when the record is damaged or full (nine entries), or
// when a link value would take the entry past 259 or the text past 299 characters.
int AddTagEntry(std::string& record, const char* key, const char* value);
// Rewrites entry `index` (0..count-1) with key and value, the count unchanged; 0 (text
// unchanged) for a damaged record, an index outside the entries or a link past the limits.
// A link that is the last entry takes its whole new value and the text ends after it.
int UpdateTagEntry(std::string& record, int index, const char* key, const char* value);

// Key and value of entry `index`, each cut at its first space; a file-name link
// ("C&OP_FN:" or "OPEN_FN:") has the rest of the text as its value, without the trailing
// padding. False for a damaged record or an index outside the entries.
bool ReadTagEntry(const std::string& record, int index, std::string* key, std::string* value);

// Whether a sound record holds an entry matching key and value (either may be 0: not compared;
// both 0: any sound record). Entries after a link are not examined.
bool TagRecordMatches(const std::string& record, const char* key, const char* value);
