// The parameter-box item messages behind the host messages of command modules.
// Each is called by its host-message entry with the main window, wParam and lParam; the entry
// has checked lParam before; the result is the message result.
#pragma once

#include <windows.h>

#include <string>

// Reads a module's text into out, cut at a character boundary after at most maxLen bytes.
// False when the text cannot be read at all; a null text is empty when nullOk.
bool ReadModuleText(const char* text, size_t maxLen, std::string& out, bool nullOk);

LRESULT GetSetPBoxCalcInput(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ITEM_DATA
LRESULT OpenPBox(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_OPEN
LRESULT ClosePBox(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_CLOSE
LRESULT ShowPBoxWindow(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_SHOW
LRESULT HidePBoxWindow(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_HIDE
LRESULT DisplayPBox(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_DISPLAY
LRESULT AddPBoxPush(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ADD_PUSH
LRESULT AddPBoxRadio(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ADD_RADIO
LRESULT AddPBoxCheck(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ADD_CHECK
LRESULT AddPBoxList(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ADD_LIST
LRESULT AddPBoxEdit(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ADD_EDIT
LRESULT GetPBoxItemLabel(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_GET_LABEL
LRESULT GetSetPBoxItemValue(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_VALUE
LRESULT GetSetPBoxItemValue2(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_VALUE2
LRESULT GetSetPBoxComboSel(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_COMBO_SEL
LRESULT AddPBoxText(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ADD_TEXT
LRESULT SetPBoxItemLabel(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_SET_LABEL
LRESULT EnablePBoxItem(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ENABLE
LRESULT SetPBoxItemColors(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_SET_COLORS
LRESULT PressPBoxItem(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_PRESS
LRESULT SetPBoxItemHistoryKey(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_SET_HISTORY_KEY
LRESULT GetPBoxEditText(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_GET_EDIT_TEXT
LRESULT SetPBoxEditText(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_SET_EDIT_WINDOW
LRESULT AddPBoxCombo(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ADD_COMBO
LRESULT AddPBoxOwnerDrawList(HWND hWnd, WPARAM wParam, LPARAM lParam);   // CWM_PBOX_ADD_LIST_ITEM
