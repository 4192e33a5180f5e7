// The element services behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

LRESULT ServeHiliteElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_HILITE_ELEMENT
LRESULT ServeUnhiliteElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_UNHILITE_ELEMENT
LRESULT ServeUnhiliteAll(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_UNHILITE_ALL
LRESULT ServeOpenByName(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_OPEN_BY_NAME
LRESULT ServeCloseByName(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_CLOSE_BY_NAME
LRESULT ServeGetUserData(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_GET_USER_DATA
LRESULT ServeSetUserData(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SET_USER_DATA
LRESULT ServeSetKeepAttr(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_SET_KEEP_ATTR
LRESULT ServeDbAddElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_ADD_ELEMENT
LRESULT ServeDbDeleteElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_DELETE_ELEMENT
LRESULT ServeDbReadElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_READ_ELEMENT
LRESULT ServeDbAppendElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_APPEND_ELEMENT
LRESULT ServeDbChangeElement(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_CHANGE_ELEMENT
LRESULT ServeDbDeleteMarked(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_DELETE_MARKED
LRESULT ServeDbHiliteColor(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_DB_HILITE_COLOR

struct ElementRecord;
struct DrawingDb;
struct PDBINFO;

// Host state of the element services.
extern int g_keepElementAttr;    // 1: add, append and change keep the module's attribute fields
extern int g_readOnlyMsgArmed;   // 1: the read-only-page message may still be shown (re-armed per command)
extern int g_hiliteColor;        // colour written into highlighted elements (0 after every command)
extern int g_cmdOpenShow;        // 0 while the open-by-name service opens a drawing kept hidden
extern int g_viewNotifyOn;       // latched to 1 by the view notification once the application closes

// 1 when elements of the page may be edited in the active drawing, else 0 after telling the
// user (the read-only message at most once per command; a page outside 0..256 every time).
int CheckEditablePage(int page);
// Resets the per-type attribute fields of a record (z values and the like) unless
// g_keepElementAttr is 1.
void ResetElementAttributes(ElementRecord* record);
// Stores the display flags and the highlight colour on the element and its members (nested
// groups included) and redraws it in the view (0: the active view). 0 for no element.
int SetElementDisplayFlags(HWND view, ElementRecord* element, int flags, int colour);
int GetElementDisplayFlags(ElementRecord* element, int* flags, int* colour);
int HiliteElement(HWND view, ElementRecord* element);
int UnhiliteElement(HWND view, ElementRecord* element);
int UnhiliteAllElements(DrawingDb* db);
// The view-notification commands of a drawing window: kind 0 runs 6200 (6201 once the
// application closes), 3 runs 6202 when it has a command line (the last drawing window
// closed), 4 brings the main window up and runs 6203; kind 1 clears the save-by-command
// flag of every view of the record's drawing (0 without a record). Other kinds: 1.
int RunViewNotifyCmd(PDBINFO* record, int kind);
// The error signal: the sound file of the settings, else a beep (kind 2: the hand beep).
void PlayErrorSound(int kind);
