/*
 * Binds C++ window objects to their windows and sends each window's messages to the object's
 * table. Create publishes the object in a thread-local pointer, and the new window's first message
 * takes it and binds it; SubclassWindow binds a window that already exists and swaps in
 * WindowProc. Objects are found through a fast handle table backed by the window's user data.
 * Dispatch hands unhandled messages to the previous or default procedure, and WM_NCDESTROY unbinds
 * the window and runs OnFinalMessage once none of its handlers is still running. Dialogs, MDI
 * frames and MDI children use the same binding.
 */
#include "platform/Window.h"

#include "platform/MessageLoop.h"

#include <atomic>
#include <cstdint>

namespace {

// The object of a window sits in its user data. Every message looks it up, and
// reading the user data is a call into the system's window layer (a switch into
// the system under Wine), so a table in our own memory answers first: one word
// per slot, the slot chosen by the handle's low word, holding the handle's high
// word and the object's address. A handle that does not fit, or a slot that
// names another window, falls back to the user data.
class ObjectTable {
public:
    void* Find(HWND hWnd) const {
        const uint64_t h = reinterpret_cast<uintptr_t>(hWnd);
        // A handle with bits above 32 is never put in the table, so its lookup goes to the user
        // data.
        if (h >> 32) return nullptr;
        // The slot comes from the low 16 bits: handle 0x0002A3F4 uses slot 0xA3F4, and the word's
        // top 16 bits hold 0x0002 as the tag. The acquire load pairs with the release store in
        // Put.
        const uint64_t word = m_slots[h & 0xFFFF].load(std::memory_order_acquire);
        // An empty slot, or one whose tag belongs to another handle with the same low word, is a
        // miss, and GetObject then reads the user data.
        if (!word || word >> 48 != h >> 16) return nullptr;
        // The word's low 48 bits hold the object's address.
        return reinterpret_cast<void*>(static_cast<uintptr_t>(word & kAddressMask));
    }
    void Put(HWND hWnd, void* object) {
        const uint64_t h = reinterpret_cast<uintptr_t>(hWnd);
        const uint64_t address = reinterpret_cast<uintptr_t>(object);
        if (h >> 32) return;
        std::atomic<uint64_t>& slot = m_slots[h & 0xFFFF];
        // An address with bits above 48 cannot share the word with the tag; it is handled like an
        // unbind, and only the user data keeps it.
        if (object && !(address & ~kAddressMask)) {
            slot.store((h >> 16) << 48 | address, std::memory_order_release);
        } else {
            // Unbinding (or an address that does not fit) empties the slot if it is this window's.
            uint64_t word = slot.load(std::memory_order_acquire);
            // The compare-exchange leaves the slot alone if another window claimed it between the
            // load and the exchange.
            if (word && word >> 48 == h >> 16) slot.compare_exchange_strong(word, 0);
        }
    }

private:
    static constexpr uint64_t kAddressMask = (uint64_t(1) << 48) - 1;
    // One eight-byte word for each value of the handle's low word.
    std::atomic<uint64_t> m_slots[0x10000] = {};
};

ObjectTable& Objects() {
    static ObjectTable table;   // zero-initialised at load: no guard on the way
    return table;
}

void SetObject(HWND hWnd, void* object) {
    // The user data always receives the value and the table only caches it, so a table miss is
    // never wrong, only slower.
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    Objects().Put(hWnd, object);
}
void* GetObject(HWND hWnd) {
    if (void* object = Objects().Find(hWnd)) return object;
    return reinterpret_cast<void*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
}
void ClearObject(HWND hWnd) { SetObject(hWnd, nullptr); }

// The object whose window is being created on this thread: bound at the
// window's first message.
thread_local CMsgWindow* t_creatingWindow = nullptr;
// The dialog counterpart of t_creatingWindow, taken by StartDialogProc.
thread_local CDialogWindow* t_creatingDialog = nullptr;

// The position and size a window is created with: the rectangle's, or the system's
// defaults without one.
struct WindowPlace {
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
};

WindowPlace PlaceOf(const RECT* rect) {
    WindowPlace at;
    if (rect) {
        at.x = rect->left;
        at.y = rect->top;
        // A rectangle from (10,20) to (110,70) gives x 10, y 20, width 100, height 50.
        at.cx = rect->right - rect->left;
        at.cy = rect->bottom - rect->top;
    }
    return at;
}

}  // namespace

HINSTANCE GetWindowModuleInstance() {
    HINSTANCE h = g_windowModule.GetInstance();
    // With no instance set in the window module, the executable's module is used.
    return h ? h : GetModuleHandleA(nullptr);
}

CMsgWindow::~CMsgWindow() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // The window outlives its object only by mistake: unbind it so that its
        // last messages do not reach a dead object.
        ClearObject(m_hWnd);
        // Because the object is already cleared, putting the old procedure back sends the window's
        // last messages to that procedure.
        if (m_oldProc) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
        ::DestroyWindow(m_hWnd);
    }
}

BOOL CMsgWindow::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

CMsgWindow* CMsgWindow::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    const WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    // Only windows running one of these two procedures keep an object in their user data; any
    // other window, including one whose procedure was replaced later, gives null.
    if (proc != StartWindowProc && proc != WindowProc) return nullptr;
    return static_cast<CMsgWindow*>(GetObject(hWnd));
}

RECT CMsgWindow::GetClientRect() const {
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    return rc;
}

RECT CMsgWindow::GetWindowRect() const {
    RECT rc = {};
    ::GetWindowRect(m_hWnd, &rc);
    return rc;
}

BOOL CMsgWindow::RegisterOwnClass() {
    HINSTANCE hInst = GetWindowModuleInstance();
    const char* name = GetWndClassName();
    WNDCLASSEXA existing = {sizeof existing};
    // A class that is already registered is reused as it is, so GetClassStyle and the other class
    // settings apply only when the class is first registered.
    if (GetClassInfoExA(hInst, name, &existing)) return TRUE;
    WNDCLASSEXA wc = {sizeof wc};
    wc.style = GetClassStyle();
    wc.lpfnWndProc = StartWindowProc;
    wc.cbWndExtra = GetClassExtraBytes();
    wc.hInstance = hInst;
    wc.hCursor = GetClassCursor();
    wc.hbrBackground = GetClassBackground();
    wc.hIcon = GetClassIcon();
    wc.lpszClassName = name;
    return RegisterClassExA(&wc) != 0;
}

HWND CMsgWindow::Create(HWND parent, const RECT* rect, const char* title, DWORD style, DWORD exStyle,
                        HMENU menuOrId, void* param) {
    // An object holds one window at a time.
    if (m_hWnd) return nullptr;
    if (!RegisterOwnClass()) return nullptr;
    const WindowPlace at = PlaceOf(rect);
    return CreateBound(exStyle, GetWndClassName(), title, style, at.x, at.y, at.cx, at.cy, parent, menuOrId, param);
}

HWND CMsgWindow::CreateBound(DWORD exStyle, const char* className, const char* title, DWORD style,
                             int x, int y, int cx, int cy, HWND parent, HMENU menuOrId, void* param) {
    // The previous value is restored afterwards, so nested creations on one thread each bind their
    // own object.
    CMsgWindow* previous = t_creatingWindow;
    t_creatingWindow = this;
    // While m_creating is set, Dispatch does not call OnFinalMessage; this covers a window
    // destroyed inside CreateWindowExA.
    m_creating = true;
    HWND hWnd = CreateWindowExA(exStyle, className, title ? title : "", style, x, y, cx, cy, parent,
                                menuOrId, GetWindowModuleInstance(), param);
    m_creating = false;
    t_creatingWindow = previous;
    if (!hWnd) {
        // A window refused in WM_NCCREATE or WM_CREATE was destroyed inside the call; the object
        // was not finished and stays the caller's.
        m_hWnd = nullptr;
        // Clearing the flag that WM_NCDESTROY set drops the final message, so a failed creation
        // never calls OnFinalMessage.
        m_finished = false;
        return nullptr;
    }
    return hWnd;
}

void CMsgWindow::Bind(HWND hWnd) {
    m_hWnd = hWnd;
    SetObject(hWnd, this);
}

BOOL CMsgWindow::SubclassWindow(HWND hWnd) {
    // Fails when the object already has a window or the handle is not a window.
    if (m_hWnd || !::IsWindow(hWnd)) return FALSE;
    Bind(hWnd);
    m_oldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
    // A zero old procedure means the swap did not happen, so the binding is undone.
    if (!m_oldProc) {
        ClearObject(hWnd);
        m_hWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

HWND CMsgWindow::UnsubclassWindow() {
    HWND hWnd = m_hWnd;
    if (!hWnd || !m_oldProc) return nullptr;
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
    ClearObject(hWnd);
    m_oldProc = nullptr;
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CMsgWindow::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LRESULT CMsgWindow::DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The unhandled messages of a subclassed window go to the procedure it had before.
    if (m_oldProc) return CallWindowProcA(m_oldProc, m_hWnd, uMsg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK CMsgWindow::StartWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The first message of a new window of this class finds no object, so it binds the object
    // being created on this thread; clearing the pointer stops a later window from taking it too.
    auto* self = static_cast<CMsgWindow*>(GetObject(hWnd));
    if (!self && t_creatingWindow) {
        self = t_creatingWindow;
        t_creatingWindow = nullptr;
        self->Bind(hWnd);
    }
    // A window of this class made without Create has no object and gets default handling.
    if (!self) return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
    return self->Dispatch(hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK CMsgWindow::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CMsgWindow*>(GetObject(hWnd));
    if (!self) return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
    return self->Dispatch(hWnd, uMsg, wParam, lParam);
}

LRESULT CMsgWindow::Dispatch(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // m_current points at the message being handled, and nested sends save and restore it, so
    // inside a handler it names that handler's message.
    MSG msg = {hWnd, uMsg, wParam, lParam, 0, {0, 0}};
    const MSG* outer = m_current;
    m_current = &msg;
    LRESULT result = 0;
    if (!ProcessWindowMessage(hWnd, uMsg, wParam, lParam, result)) {
        result = DefWindowProc(uMsg, wParam, lParam);
    }
    // WM_NCDESTROY is the window's last message: the window is unbound, its old procedure is
    // restored, and the object is marked finished.
    if (uMsg == WM_NCDESTROY) {
        ClearObject(hWnd);
        if (m_oldProc) {
            SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
            m_oldProc = nullptr;
        }
        m_hWnd = nullptr;
        m_finished = true;
    }
    m_current = outer;
    // A window destroyed from inside one of its own messages (a close that ends in
    // DestroyWindow) is finished by the outermost of them: the object may delete
    // itself only when none of its handlers is still running.
    if (m_finished && !outer && !m_creating) {
        m_finished = false;
        OnFinalMessage(hWnd);
    }
    return result;
}

// ---- dialogs ----

CDialogWindow::~CDialogWindow() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ClearObject(m_hWnd);
        // A modal dialog is left to the dialog manager that runs it; only a modeless one is
        // destroyed here.
        if (!m_modal) ::DestroyWindow(m_hWnd);
    }
}

BOOL CDialogWindow::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

INT_PTR CDialogWindow::DoModal(HWND parent, LPARAM initParam) {
    if (m_hWnd) return -1;
    m_modal = true;
    CDialogWindow* previous = t_creatingDialog;
    // The same handshake as window creation: StartDialogProc takes this object at the dialog's
    // first message.
    t_creatingDialog = this;
    INT_PTR r = DialogBoxParamA(GetWindowModuleInstance(), MAKEINTRESOURCEA(m_templateId), parent,
                                StartDialogProc, initParam);
    t_creatingDialog = previous;
    // By the time DialogBoxParamA returns the dialog is gone, so the handle is dropped even if
    // WM_NCDESTROY never reached the object.
    m_hWnd = nullptr;
    return r;
}

HWND CDialogWindow::Create(HWND parent, LPARAM initParam) {
    if (m_hWnd) return nullptr;
    m_modal = false;
    CDialogWindow* previous = t_creatingDialog;
    t_creatingDialog = this;
    HWND h = CreateDialogParamA(GetWindowModuleInstance(), MAKEINTRESOURCEA(m_templateId), parent,
                                StartDialogProc, initParam);
    t_creatingDialog = previous;
    return h;
}

BOOL CDialogWindow::EndDialog(int result) {
    if (!m_hWnd) return FALSE;
    // A modal dialog ends through EndDialog, whose result DoModal returns; a modeless one is
    // destroyed.
    if (m_modal) return ::EndDialog(m_hWnd, result);
    return ::DestroyWindow(m_hWnd);
}

BOOL CDialogWindow::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

INT_PTR CALLBACK CDialogWindow::StartDialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The first message binds the object and installs DialogProc as the dialog procedure, so later
    // messages skip this check.
    if (!GetObject(hWnd) && t_creatingDialog) {
        CDialogWindow* self = t_creatingDialog;
        t_creatingDialog = nullptr;
        self->m_hWnd = hWnd;
        SetObject(hWnd, self);
        SetWindowLongPtrA(hWnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(DialogProc));
    }
    return DialogProc(hWnd, uMsg, wParam, lParam);
}

INT_PTR CALLBACK CDialogWindow::DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CDialogWindow*>(GetObject(hWnd));
    // FALSE lets the dialog manager's default handling run.
    if (!self) return FALSE;
    LRESULT result = 0;
    BOOL handled = self->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, result);
    if (uMsg == WM_NCDESTROY) {
        ClearObject(hWnd);
        self->m_hWnd = nullptr;
        // A dialog calls OnFinalMessage directly at WM_NCDESTROY, with no wait for outer messages.
        self->OnFinalMessage(hWnd);
        return FALSE;
    }
    if (!handled) return FALSE;
    return AnswerDialogMessage(hWnd, uMsg, result);
}

// Every other message puts its result in DWLP_MSGRESULT and returns TRUE, which tells the dialog
// manager the message was handled.
INT_PTR AnswerDialogMessage(HWND hWnd, UINT uMsg, LRESULT result) {
    switch (uMsg) {
    // These answer through the procedure's own result.
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return static_cast<INT_PTR>(result);
    default:
        SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}

// ---- MDI ----

HWND CMdiFrameWindow::CreateMDIClient(HMENU windowMenu, UINT idFirstChild, UINT clientId) {
    // CLIENTCREATESTRUCT, passed as creation data, gives the client the Window menu and the id of
    // the first child.
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = windowMenu;
    ccs.idFirstChild = idFirstChild;
    // DefFrameProcA resizes the client to the frame's client area on WM_SIZE, so the first size
    // does not last.
    m_hWndClient = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                                       WS_VSCROLL | WS_HSCROLL,
                                   0, 0, 100, 100, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(clientId)),
                                   GetWindowModuleInstance(), &ccs);
    return m_hWndClient;
}

HWND CMdiFrameWindow::MDIGetActive(BOOL* maximized) const {
    BOOL max = FALSE;
    // With no client there is no active child, and maximized reads FALSE.
    HWND active = m_hWndClient ? reinterpret_cast<HWND>(::SendMessageA(m_hWndClient, WM_MDIGETACTIVE, 0,
                                                                      reinterpret_cast<LPARAM>(&max)))
                               : nullptr;
    if (maximized) *maximized = max;
    return active;
}

LRESULT CMdiFrameWindow::DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // DefFrameProcA needs the client handle to pass on MDI menu commands and to size the client.
    return DefFrameProcA(m_hWnd, m_hWndClient, uMsg, wParam, lParam);
}

HWND CMdiChildWindow::CreateInClient(HWND mdiClient, const RECT* rect, const char* title, DWORD style,
                                     DWORD exStyle, void* param) {
    if (m_hWnd || !RegisterOwnClass()) return nullptr;
    const WindowPlace at = PlaceOf(rect);
    // A style of 0 picks a visible, overlapped child style.
    if (!style) style = WS_OVERLAPPEDWINDOW | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // WS_EX_MDICHILD makes CreateWindowExA create the window as an MDI child of the client.
    return CreateBound(exStyle | WS_EX_MDICHILD, GetWndClassName(), title, style, at.x, at.y, at.cx, at.cy,
                       mdiClient, nullptr, param);
}

LRESULT CMdiChildWindow::DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // When this child is activated and has a menu, that menu is set on the frame; when no child is
    // left active, WM_MDISETMENU is sent with zeros.
    if (uMsg == WM_MDIACTIVATE) {
        HWND client = ::GetParent(m_hWnd);
        HWND activated = reinterpret_cast<HWND>(lParam);
        if (activated == m_hWnd && m_hMenu)
            ::SendMessageA(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(m_hMenu),
                           reinterpret_cast<LPARAM>(m_hWindowMenu));
        else if (!activated)
            ::SendMessageA(client, WM_MDISETMENU, 0, 0);
    }
    // DefMDIChildProcA runs for every message, WM_MDIACTIVATE included.
    return DefMDIChildProcA(m_hWnd, uMsg, wParam, lParam);
}
