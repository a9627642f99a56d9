// The IAccessible of the window's client and its WinEvents; see accessible_server.h.
#include "system/accessible_server.h"

#include <oleacc.h>

#include <string>

#include "system/win_handles.h"

namespace touch {
namespace {

using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);

// oleacc.dll from the system folder, loaded once and kept for the process's
// life: readers may hold objects it made for as long as they like.
struct OleaccLibrary {
  // Null means the library is unusable: Get then returns null, whatever the other pointer holds.
  LresultFromObjectFn lresultFromObject = nullptr;
  // May be null even when Get succeeds, so get_accParent checks it separately.
  CreateStdAccessibleObjectFn createStdAccessibleObject = nullptr;

  // The local static runs Load once, on the first call. A failed load is remembered as well, so
  // later calls return null without trying again.
  static const OleaccLibrary* Get() {
    static const OleaccLibrary library = Load();
    return library.lresultFromObject ? &library : nullptr;
  }

 private:
  static OleaccLibrary Load() {
    OleaccLibrary l;
    wchar_t folder[MAX_PATH] = {};
    const UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
    // GetSystemDirectoryW returns 0 on failure and the needed size when the buffer is too small.
    // The 12 covers the 11 characters of "\oleacc.dll" and the terminator: with MAX_PATH at 260, a
    // folder of 247 characters gives 247 + 12 = 259 and passes, while 248 is refused.
    if (n == 0 || n >= MAX_PATH - 12) return l;
    const std::wstring path = std::wstring(folder, n) + L"\\oleacc.dll";
    HMODULE module = ::LoadLibraryW(path.c_str());
    if (!module) return l;
    l.lresultFromObject =
        reinterpret_cast<LresultFromObjectFn>(reinterpret_cast<void*>(::GetProcAddress(module, "LresultFromObject")));
    l.createStdAccessibleObject = reinterpret_cast<CreateStdAccessibleObjectFn>(
        reinterpret_cast<void*>(::GetProcAddress(module, "CreateStdAccessibleObject")));
    return l;
  }
};

LONG RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Text: return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Button: return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
  }
  // Reached only by a value outside the cases above; it is then read out as plain text.
  return ROLE_SYSTEM_STATICTEXT;
}

DWORD EventOf(AccessibleEvent event) {
  switch (event) {
    case AccessibleEvent::Focus: return EVENT_OBJECT_FOCUS;
    case AccessibleEvent::NameChange: return EVENT_OBJECT_NAMECHANGE;
    case AccessibleEvent::ValueChange: return EVENT_OBJECT_VALUECHANGE;
    case AccessibleEvent::StateChange: return EVENT_OBJECT_STATECHANGE;
    case AccessibleEvent::Reorder: return EVENT_OBJECT_REORDER;
    case AccessibleEvent::Alert: return EVENT_SYSTEM_ALERT;
  }
  return EVENT_OBJECT_STATECHANGE;
}

// On S_OK the caller owns the BSTR and must free it. Empty text gives S_FALSE with a null string,
// which tells a reader that the property has no value.
HRESULT ReturnText(const std::u16string& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

void SetChild(VARIANT* v, LONG child) {
  ::VariantInit(v);
  v->vt = VT_I4;
  v->lVal = child;
}

}  // namespace

// The client and its children as simple elements (child ids 1..n, no objects of
// their own). Every call reads the window's view as it is now; once the server
// has gone, every call fails as disconnected.
class AccessibleObject final : public IAccessible {
 public:
  explicit AccessibleObject(AccessibleServer* server) : server_(server) {}
  // Readers can keep references after the server is gone, so the object may outlive it. Clearing
  // the pointer makes the later calls take their disconnected branch instead of reaching a
  // destroyed server.
  void Disconnect() { server_ = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // All three interfaces are answered with the same pointer, which also keeps the IUnknown
    // identity constant, as COM requires.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because refs_ no longer exists after delete this.
    const LONG left = ::InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: readers use the vtable; there is no type library.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!server_) return RPC_E_DISCONNECTED;
    const OleaccLibrary* oleacc = OleaccLibrary::Get();
    // Without the function the parent is reported as absent, not as an error.
    if (!oleacc || !oleacc->createStdAccessibleObject) return S_FALSE;
    // The parent of the client object is the system's standard object for the window itself, which
    // supplies the title bar, borders and the rest of the tree above.
    return oleacc->createStdAccessibleObject(server_->window(), OBJID_WINDOW, IID_IDispatch,
                                             reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    if (!server_) return RPC_E_DISCONNECTED;
    *count = static_cast<LONG>(View().items.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!server_) return RPC_E_DISCONNECTED;
    const AccessibleView view = View();
    // Only the id is validated here; a valid child still has no object, so the result stays null.
    if (child.vt != VT_I4 || child.lVal < 1 || static_cast<std::size_t>(child.lVal) > view.items.size())
      return E_INVALIDARG;
    return S_FALSE;  // a simple element: the reader asks this object about it
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return TextOf(child, name, &AccessibleView::name, &AccessibleItem::name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return TextOf(child, value, nullptr, &AccessibleItem::value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return TextOf(child, description, &AccessibleView::description, nullptr);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    ::VariantInit(role);
    if (!server_) return RPC_E_DISCONNECTED;
    const AccessibleView view = View();
    // CHILDID_SELF is handled before ItemOf, which rejects 0 as an id.
    if (IsSelf(child)) {
      SetChild(role, ROLE_SYSTEM_CLIENT);
      return S_OK;
    }
    const AccessibleItem* item = ItemOf(view, child);
    if (!item) return E_INVALIDARG;
    SetChild(role, RoleOf(item->role));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    ::VariantInit(state);
    if (!server_) return RPC_E_DISCONNECTED;
    const AccessibleView view = View();
    if (IsSelf(child)) {
      LONG s = STATE_SYSTEM_FOCUSABLE;
      // The client counts as focused only when the window has the keyboard focus and no item holds
      // it, so that client and item do not both claim it.
      if (::GetFocus() == server_->window() && FocusedChild(view) == 0) s |= STATE_SYSTEM_FOCUSED;
      SetChild(state, s);
      return S_OK;
    }
    const AccessibleItem* item = ItemOf(view, child);
    if (!item) return E_INVALIDARG;
    LONG s = 0;
    if (item->role == AccessibleRole::Button) {
      s |= STATE_SYSTEM_FOCUSABLE;
      if (item->focused) s |= STATE_SYSTEM_FOCUSED;
    } else {
      s |= STATE_SYSTEM_READONLY;
    }
    // Added to the role's flags: an unavailable button stays focusable in its state.
    if (item->unavailable) s |= STATE_SYSTEM_UNAVAILABLE;
    SetChild(state, s);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    if (help) *help = nullptr;
    return server_ ? S_FALSE : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return server_ ? S_FALSE : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
    if (shortcut) *shortcut = nullptr;
    return server_ ? S_FALSE : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    ::VariantInit(focus);
    if (!server_) return RPC_E_DISCONNECTED;
    // When the focus is in another window the answer is S_FALSE with an empty variant, which
    // differs from CHILDID_SELF, the client itself.
    if (::GetFocus() != server_->window()) return S_FALSE;
    SetChild(focus, FocusedChild(View()));  // CHILDID_SELF (0) when no item holds it
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    ::VariantInit(selection);
    return server_ ? S_FALSE : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    // Can precede the server check because View returns an empty view once disconnected.
    const AccessibleView view = View();
    if (action) *action = nullptr;
    if (!server_) return RPC_E_DISCONNECTED;
    if (IsSelf(child)) return S_FALSE;
    const AccessibleItem* item = ItemOf(view, child);
    if (!item) return E_INVALIDARG;
    return item->role == AccessibleRole::Button ? ReturnText(u"Press", action) : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override {
    return server_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    if (!server_) return RPC_E_DISCONNECTED;
    RECT r{};
    if (IsSelf(child)) {
      ::GetClientRect(server_->window(), &r);
      ::MapWindowPoints(server_->window(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    } else {
      const AccessibleView view = View();
      const AccessibleItem* item = ItemOf(view, child);
      if (!item) return E_INVALIDARG;
      // ToScreen gives edges in screen pixels, while the caller wants position and size, hence the
      // subtractions below.
      r = server_->source().ToScreen(item->rect);
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  // Children form one flat list, so down and right act as next, up and left as previous. Each case
  // computes a target without bounds checks, and the single range test afterwards turns impossible
  // moves into S_FALSE. With 3 items, next from 3 gives 4 and previous from 1 gives 0; both end
  // there. First child of an empty client gives 1 with a count of 0 and ends there too.
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    ::VariantInit(end);
    if (!server_) return RPC_E_DISCONNECTED;
    const auto count = static_cast<LONG>(View().items.size());
    // A variant of another type becomes -1, which the next test rejects along with ids above the
    // count.
    LONG from = IsSelf(start) ? 0 : (start.vt == VT_I4 ? start.lVal : -1);
    if (from < 0 || from > count) return E_INVALIDARG;
    LONG to = 0;
    switch (direction) {
      // Only the client has children; from an item the target is 0, meaning none.
      case NAVDIR_FIRSTCHILD: to = from == 0 ? 1 : 0; break;
      case NAVDIR_LASTCHILD: to = from == 0 ? count : 0; break;
      case NAVDIR_NEXT:
      case NAVDIR_DOWN:
      case NAVDIR_RIGHT: to = from == 0 ? 0 : from + 1; break;
      case NAVDIR_PREVIOUS:
      case NAVDIR_UP:
      case NAVDIR_LEFT: to = from == 0 ? 0 : from - 1; break;
      default: return E_INVALIDARG;
    }
    if (to < 1 || to > count) return S_FALSE;
    SetChild(end, to);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    ::VariantInit(hit);
    if (!server_) return RPC_E_DISCONNECTED;
    RECT client{};
    ::GetClientRect(server_->window(), &client);
    ::MapWindowPoints(server_->window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    const POINT p{x, y};
    // A point outside the client gives S_FALSE and an empty variant, so a reader can look
    // elsewhere.
    if (!::PtInRect(&client, p)) return S_FALSE;
    const AccessibleView view = View();
    // The last item drawn over a point is the one a click there reaches.
    for (std::size_t i = view.items.size(); i-- > 0;) {
      const RECT r = server_->source().ToScreen(view.items[i].rect);
      if (::PtInRect(&r, p)) {
        // Indexes start at 0 and child ids at 1, because 0 stands for the client.
        SetChild(hit, static_cast<LONG>(i + 1));
        return S_OK;
      }
    }
    // Inside the client but over no item: the client itself is hit.
    SetChild(hit, CHILDID_SELF);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!server_) return RPC_E_DISCONNECTED;
    const AccessibleView view = View();
    if (IsSelf(child)) return DISP_E_MEMBERNOTFOUND;
    const AccessibleItem* item = ItemOf(view, child);
    if (!item) return E_INVALIDARG;
    if (item->role != AccessibleRole::Button) return DISP_E_MEMBERNOTFOUND;
    // Checked against the view described just now, so a button that was disabled since the reader
    // last looked is refused.
    if (item->unavailable) return E_FAIL;
    // The press is only queued, so S_OK says nothing about the outcome of the action.
    server_->PostPress(item->action);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // Private, so that the object can be destroyed only through Release.
  ~AccessibleObject() = default;

  // Builds a fresh view by value on each call. Pointers from ItemOf point into that view, so
  // callers keep it in a local variable for as long as they use the item.
  AccessibleView View() const { return server_ ? server_->source().Describe() : AccessibleView{}; }
  // A text property of the client (`self`) or of a child (`item`); null for one
  // that has none, which is answered with S_FALSE, as an empty text is.
  HRESULT TextOf(const VARIANT& child, BSTR* out, std::u16string AccessibleView::*self,
                 std::u16string AccessibleItem::*item) const {
    if (out) *out = nullptr;
    if (!server_) return RPC_E_DISCONNECTED;
    const AccessibleView view = View();
    // A null member pointer marks a property this kind of element lacks; get_accValue, for
    // example, passes null for the client.
    if (IsSelf(child)) return self ? ReturnText(view.*self, out) : S_FALSE;
    const AccessibleItem* found = ItemOf(view, child);
    if (!found) return E_INVALIDARG;
    return item ? ReturnText(found->*item, out) : S_FALSE;
  }
  static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  static const AccessibleItem* ItemOf(const AccessibleView& view, const VARIANT& child) {
    // Testing for less than 1 first keeps a negative id from becoming a huge unsigned number. With
    // 3 items, id 3 yields items[2] and id 4 yields null.
    if (child.vt != VT_I4 || child.lVal < 1 || static_cast<std::size_t>(child.lVal) > view.items.size()) return nullptr;
    return &view.items[static_cast<std::size_t>(child.lVal) - 1];
  }

  // Starts at 1 for the reference of the creating server, which its destructor releases.
  LONG refs_ = 1;
  AccessibleServer* server_;
};

AccessibleServer::AccessibleServer(HWND window, AccessibleSource& source) : window_(window), source_(source) {}

AccessibleServer::~AccessibleServer() {
  if (object_) {
    // Must come first: calls that arrive during the teardown below then find no server.
    object_->Disconnect();
    // Readers in other processes hold proxies: let them go now rather than when
    // they next call.
    ::CoDisconnectObject(static_cast<IAccessible*>(object_), 0);
    // Gives up only the server's own reference; the object is deleted when the last holder
    // releases it.
    object_->Release();
    object_ = nullptr;
  }
  // Balances the CoInitializeEx made in OnGetObject, and follows the release so that COM is still
  // running while the object is let go.
  if (comStarted_) ::CoUninitialize();
}

LRESULT AccessibleServer::OnGetObject(WPARAM wParam, LPARAM lParam) {
  // lParam carries the object id, a 32-bit value sign-extended.
  if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return 0;
  const OleaccLibrary* oleacc = OleaccLibrary::Get();
  if (!oleacc) return 0;
  // The object is marshalled to the reader: COM must run on this thread.
  if (!comStarted_) {
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE means that COM already runs on this thread in another mode. That is good
    // enough to go on, but the call took no reference, so comStarted_ stays false and the
    // destructor does not uninitialize. S_FALSE, already initialized in the same mode, does count
    // as success and must be balanced.
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE) return 0;
    comStarted_ = SUCCEEDED(hr);
  }
  // Created on the first request and reused for later ones, so readers share one object.
  if (!object_) object_ = new AccessibleObject(this);
  // The result is the encoded reply to WM_GETOBJECT and must be returned from the window procedure
  // unchanged.
  return oleacc->lresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object_));
}

// Compares the view stored by the previous call with the present one. The first call has nothing
// to compare with, so it raises no events and only stores the starting view.
void AccessibleServer::Notify() {
  AccessibleView now = source_.Describe();
  if (described_) {
    for (const AccessibleNotice& n : NoticesBetween(last_, now))
      ::NotifyWinEvent(EventOf(n.event), window_, OBJID_CLIENT, n.child == 0 ? CHILDID_SELF : n.child);
  }
  // Done after the loop, since the notices need both the old and the new view.
  last_ = std::move(now);
  described_ = true;
}

// Raised directly, without describing or storing a view, so the next Notify still compares with
// the same last view.
void AccessibleServer::Alert() { ::NotifyWinEvent(EVENT_SYSTEM_ALERT, window_, OBJID_CLIENT, CHILDID_SELF); }

// The action travels in wParam and comes back through OnPressMessage once the window's message
// loop reaches it.
void AccessibleServer::PostPress(std::uint32_t action) { ::PostMessageW(window_, kPressMessage, action, 0); }

void AccessibleServer::OnPressMessage(WPARAM action) { source_.Press(static_cast<std::uint32_t>(action)); }

}  // namespace touch
