#pragma once
// The cached picture of the layout view and of the loupe: a memory bitmap of the
// window's client size, drawn again only when it is out of date. Each picture
// keeps its own out-of-date state, so that a change reaches both windows, also
// one that is hidden at the time; g_viewsDirty is turned into that state.
#include <windows.h>

#include <functional>

class CAuxPicture {
public:
    CAuxPicture();
    ~CAuxPicture();
    CAuxPicture(const CAuxPicture&) = delete;
    CAuxPicture& operator=(const CAuxPicture&) = delete;

    void MarkStale() { m_stale = true; }
    bool IsStale() const { return m_stale; }
    // Draws the picture again when it is out of date (or missing): the client is
    // filled with the background colour and draw(dc, w, h) paints the drawing. Then
    // the picture is copied 1:1 to the window. False when nothing could be shown.
    bool Paint(HWND window, const std::function<void(HDC, int, int)>& draw);
    void Free();

private:
    HBITMAP m_bitmap = nullptr;
    bool m_stale = true;
};

// Marks every picture out of date and clears g_viewsDirty.
void TakeViewsDirty();
// The background of the pictures: setting 1 white, 2 the system background, else black.
COLORREF AuxBackgroundColor();
