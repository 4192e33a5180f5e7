/*
 * Ties Win32 handles to C++ scopes so each is released exactly once. CHandleOwner is move-only and
 * takes its none value and its release call from a traits type, one per handle kind; the aliases
 * name the owners in use. The device context, selection and lock classes follow the same pattern,
 * undoing in their destructors what their constructors did.
 */
#pragma once
// Small owners of Win32 handles: each releases its handle when it goes out of
// scope, and can hand it over (Detach) or take another one (Attach).
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <utility>

// The release rule of one handle type.
template <class H, class Traits>
class CHandleOwner {
public:
    CHandleOwner() = default;
    // The owner takes the handle over and releases it in its destructor.
    explicit CHandleOwner(H h) : m_h(h) {}
    ~CHandleOwner() { Release(); }
    CHandleOwner(const CHandleOwner&) = delete;
    CHandleOwner& operator=(const CHandleOwner&) = delete;
    // Moving leaves the source holding the none value, so only the target releases the handle.
    CHandleOwner(CHandleOwner&& other) noexcept : m_h(other.Detach()) {}
    CHandleOwner& operator=(CHandleOwner&& other) noexcept {
        // The self check keeps a self-move from releasing the handle it holds; otherwise the
        // current handle is released first.
        if (this != &other) Attach(other.Detach());
        return *this;
    }

    H Get() const { return m_h; }
    // The implicit conversion passes the handle to API calls while the owner keeps it.
    operator H() const { return m_h; }
    bool IsValid() const { return m_h != Traits::Invalid(); }
    void Attach(H h) {
        Release();
        m_h = h;
    }
    // After Detach the caller must release the handle; the owner holds none.
    H Detach() { return std::exchange(m_h, Traits::Invalid()); }
    void Release() {
        // Release can be called repeatedly: it closes only a handle that is not the none value and
        // then resets to none.
        if (m_h != Traits::Invalid()) Traits::Close(m_h);
        m_h = Traits::Invalid();
    }

private:
    H m_h = Traits::Invalid();
};

struct GdiObjectTraits {
    static HGDIOBJ Invalid() { return nullptr; }
    static void Close(HGDIOBJ h) { DeleteObject(h); }
};
// Typed per GDI handle, so Get returns HFONT, HBRUSH and so on instead of a plain HGDIOBJ.
template <class H>
struct GdiTraits {
    static H Invalid() { return nullptr; }
    static void Close(H h) { DeleteObject(h); }
};
using CFontHandle = CHandleOwner<HFONT, GdiTraits<HFONT>>;
using CBrushHandle = CHandleOwner<HBRUSH, GdiTraits<HBRUSH>>;
using CPenHandle = CHandleOwner<HPEN, GdiTraits<HPEN>>;
using CBitmapHandle = CHandleOwner<HBITMAP, GdiTraits<HBITMAP>>;

struct KernelTraits {  // handles whose "none" is null (events, semaphores, processes)
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
using CKernelHandle = CHandleOwner<HANDLE, KernelTraits>;

// CreateFile reports failure with INVALID_HANDLE_VALUE, not null, so that is the none value here.
struct FileTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
using CFileHandle = CHandleOwner<HANDLE, FileTraits>;

struct ModuleTraits {
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { FreeLibrary(h); }
};
using CModuleHandle = CHandleOwner<HMODULE, ModuleTraits>;

struct MenuTraits {
    static HMENU Invalid() { return nullptr; }
    static void Close(HMENU h) { DestroyMenu(h); }
};
using CMenuHandle = CHandleOwner<HMENU, MenuTraits>;

struct GlobalAtomTraits {
    // Atom 0 is no atom.
    static ATOM Invalid() { return 0; }
    static void Close(ATOM a) { GlobalDeleteAtom(a); }
};
using CGlobalAtom = CHandleOwner<ATOM, GlobalAtomTraits>;

struct DropTraits {  // a drop is finished whatever its handler did with it
    static HDROP Invalid() { return nullptr; }
    static void Close(HDROP h) { DragFinish(h); }
};
using CDropHandle = CHandleOwner<HDROP, DropTraits>;

struct ImageListTraits {
    static HIMAGELIST Invalid() { return nullptr; }
    static void Close(HIMAGELIST h) { ImageList_Destroy(h); }
};
using CImageListHandle = CHandleOwner<HIMAGELIST, ImageListTraits>;

// A device context of a window, released with ReleaseDC.
class CClientDC {
public:
    // GetDC returns null on failure, and the destructor then has nothing to release.
    explicit CClientDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(GetDC(hWnd)) {}
    ~CClientDC() {
        if (m_hDC) ReleaseDC(m_hWnd, m_hDC);
    }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// The whole-window device context (caption and frame included).
class CWindowDC {
public:
    explicit CWindowDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(GetWindowDC(hWnd)) {}
    ~CWindowDC() {
        if (m_hDC) ReleaseDC(m_hWnd, m_hDC);
    }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// BeginPaint/EndPaint.
class CPaintDC {
public:
    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = BeginPaint(hWnd, &m_ps); }
    // EndPaint is always called, which validates the update region BeginPaint started with.
    ~CPaintDC() { EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    operator HDC() const { return m_hDC; }
    const PAINTSTRUCT& Info() const { return m_ps; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps = {};
    HDC m_hDC = nullptr;
};

// A memory device context, deleted with DeleteDC.
class CMemoryDC {
public:
    explicit CMemoryDC(HDC compatible) : m_hDC(CreateCompatibleDC(compatible)) {}
    ~CMemoryDC() {
        if (m_hDC) DeleteDC(m_hDC);
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
};

// Selects an object into a DC and puts the previous one back.
class CSelectObject {
public:
    // SelectObject returns the object it replaced, which goes back in the destructor. Declared
    // after the owner of the object it selects, it is destroyed first, so the object is out of the
    // DC before it is deleted.
    CSelectObject(HDC hDC, HGDIOBJ obj) : m_hDC(hDC), m_old(SelectObject(hDC, obj)) {}
    ~CSelectObject() {
        if (m_old) SelectObject(m_hDC, m_old);
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_old;
};

// A critical section and its scoped lock.
class CCriticalSection {
public:
    CCriticalSection() { InitializeCriticalSection(&m_cs); }
    ~CCriticalSection() { DeleteCriticalSection(&m_cs); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    // A critical section can be entered again by the thread that holds it; each Lock needs its own
    // Unlock.
    void Lock() { EnterCriticalSection(&m_cs); }
    void Unlock() { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
};

class CLock {
public:
    // The lock holds the section for its whole scope and leaves it even when the scope exits
    // early.
    explicit CLock(CCriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
    ~CLock() { m_cs.Unlock(); }
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    CCriticalSection& m_cs;
};
