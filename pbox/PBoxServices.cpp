#include "pbox/PBoxServices.h"

// Interim: the service of CWM_PBOX_ITEM_DATA is not built yet; it refuses the request.
LRESULT GetSetPBoxCalcInput(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_OPEN is not built yet; it refuses the request.
LRESULT OpenPBox(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_CLOSE is not built yet; it refuses the request.
LRESULT ClosePBox(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_SHOW is not built yet; it refuses the request.
LRESULT ShowPBoxWindow(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_HIDE is not built yet; it refuses the request.
LRESULT HidePBoxWindow(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_DISPLAY is not built yet; it refuses the request.
LRESULT DisplayPBox(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_ADD_PUSH is not built yet; it refuses the request.
LRESULT AddPBoxPush(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_ADD_RADIO is not built yet; it refuses the request.
LRESULT AddPBoxRadio(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_ADD_CHECK is not built yet; it refuses the request.
LRESULT AddPBoxCheck(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_ADD_LIST is not built yet; it refuses the request.
LRESULT AddPBoxList(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_ADD_EDIT is not built yet; it refuses the request.
LRESULT AddPBoxEdit(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_GET_LABEL is not built yet; it refuses the request.
LRESULT GetPBoxItemLabel(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_VALUE is not built yet; it refuses the request.
LRESULT GetSetPBoxItemValue(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_VALUE2 is not built yet; it refuses the request.
LRESULT GetSetPBoxItemValue2(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_COMBO_SEL is not built yet; it refuses the request.
LRESULT GetSetPBoxComboSel(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_ADD_TEXT is not built yet; it refuses the request.
LRESULT AddPBoxText(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_SET_LABEL is not built yet; it refuses the request.
LRESULT SetPBoxItemLabel(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_ENABLE is not built yet; it refuses the request.
LRESULT EnablePBoxItem(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_SET_COLORS is not built yet; it refuses the request.
LRESULT SetPBoxItemColors(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_PRESS is not built yet; it refuses the request.
LRESULT PressPBoxItem(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_SET_HISTORY_KEY is not built yet; it refuses the request.
LRESULT SetPBoxItemHistoryKey(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_GET_EDIT_TEXT is not built yet; it refuses the request.
LRESULT GetPBoxEditText(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_SET_EDIT_WINDOW is not built yet; it refuses the request.
LRESULT SetPBoxEditText(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_ADD_COMBO is not built yet; it refuses the request.
LRESULT AddPBoxCombo(HWND, WPARAM, LPARAM)
{
    return 0;
}

// Interim: the service of CWM_PBOX_ADD_LIST_ITEM is not built yet; it refuses the request.
LRESULT AddPBoxOwnerDrawList(HWND, WPARAM, LPARAM)
{
    return 0;
}
