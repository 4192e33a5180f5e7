#pragma once
// The attribute pickers offered to command modules: the classes a module
// creates by name in its dialogs, the messages it sends them, their flags and
// the blocks they keep. Every block is made of 32-bit words on every build.
//
//   "cmdcolorclass"   drawing colours as shown on the view background
//   "cmdcolorclass2"  drawing colours as stored
//   "cmdltermsclass"  line-start symbols      "cmdltermeclass"  line-end symbols
//   "cmdltypeclass"   line types 0..31        "cmdlwidclass"    pen widths 0..15
//   "cmdlayerclass"   layers                  "cmdpointclass"   point markers
//
// A module creates a picker (WS_CHILD, its control id), may send
// CWM_ATTR_SETFLAGS, then CWM_ATTR_SETSEL; on WM_COMMAND with high word 1 from
// the picker (lParam the picker) it reads the choice with CWM_ATTR_GETSEL.
//
// Rules the pickers keep for requests they cannot use:
// - a picker without its block answers -1 to CWM_ATTR_GETSEL and paints an
//   empty sunken field;
// - CWM_ATTR_SETSEL outside the list (0..count-1; line-end types 0..15) is
//   refused with 0 and changes nothing; a selection outside the list (after a
//   reload with pen colour 0, or a list closed with nothing chosen) paints an
//   empty field;
// - a caller block of CWM_ATTR_RELOAD must be wholly readable (else 0 and
//   nothing changes); its count (word 515) is held to 0..256;
// - CWM_ATTR_CLEAR outside 0..15 changes nothing and answers 0;
// - the line-width picker notifies on a click with PICKER_NO_DROP, like the others.
//
// The message numbers 1024..1029 mean other things to the classic box
// controls: they hold only for these classes.
#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr UINT CWM_ATTR_NOTIFY = 1024;    // notify the parent (WM_COMMAND, code 1) and repaint
constexpr UINT CWM_ATTR_RELOAD = 1025;    // colours: reload from the active drawing (lParam 0) or a ColorPickerBlock
constexpr UINT CWM_ATTR_SETSEL = 1026;    // lParam: the new selection (line-end pickers: the type)
constexpr UINT CWM_ATTR_GETSEL = 1027;    // result: the selection (line-end pickers: the type)
constexpr UINT CWM_ATTR_SETFLAGS = 1028;  // lParam: the flags word
constexpr UINT CWM_ATTR_CLEAR = 1029;     // line-end pickers: lParam a type 0..15 this picker no longer offers

// Flags word of a picker.
constexpr int32_t PICKER_NO_DROP = 1;  // no drop-down: a click only notifies the parent
constexpr int32_t PICKER_COMPACT = 2;  // 12-pixel font, 8-pixel drop zone

// The block of the simpler pickers: selection and flags.
struct PickerBlock {
    int32_t selection;
    int32_t flags;
};
static_assert(sizeof(PickerBlock) == 8, "two 32-bit words");

// The colour picker's block: 517 words. After a reload from the drawing, entry
// i is colour number i + 1.
constexpr int kColorPickerEntries = 256;
struct ColorPickerBlock {
    int32_t selection;                        // 0: index into the list
    uint32_t colors[kColorPickerEntries];     // 1..256: COLORREF of entry i
    int32_t reserved257;
    int32_t numbers[kColorPickerEntries];     // 258..513: colour number of entry i; negative shows none
    int32_t reserved514;
    int32_t count;                            // 515: number of entries
    int32_t flags;                            // 516
};
static_assert(sizeof(ColorPickerBlock) == 2068, "517 32-bit words");
static_assert(offsetof(ColorPickerBlock, numbers) == 258 * 4, "ColorPickerBlock layout");
static_assert(offsetof(ColorPickerBlock, count) == 515 * 4, "ColorPickerBlock layout");

// The line-end pickers' block: 18 words.
struct LineEndPickerBlock {
    int32_t selection;      // position in the list of enabled types
    int32_t flags;
    int32_t enabled[16];    // enable flag of line-end type 0..15
};
static_assert(sizeof(LineEndPickerBlock) == 72, "18 32-bit words");
