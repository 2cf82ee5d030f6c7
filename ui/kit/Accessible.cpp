/*
 * Answers a screen reader's questions about a skinned screen by turning its controls and hot-spots
 * into one ordered list of parts, where a part's place, counted from 1, is its child id.
 * HandleAccessibleMessage hands out a ScreenAccessible on WM_GETOBJECT, and its methods rebuild
 * the list from the form when they need it. The Announce functions send events with ids counted
 * the same way, so an id from an event leads back to the same part as long as the list is
 * unchanged. Nothing but the form holds the state, so it has to outlive any object a reader still
 * keeps.
 */
#include "ui/kit/Accessible.h"

#include <oleacc.h>

#include <string>
#include <vector>

#include "ui/kit/SkinnedForm.h"
#include "ui/logic/screen/AccessibleNames.h"
#include "ui/logic/screen/DpiScale.h"
#include "win32/LateLibraries.h"
#include "win32/SystemFunction.h"
#include "win32/Utf16.h"

namespace vorkal::ui {

namespace {

// MinGW's import library takes IID_IAccessible for a function, so the interface's identity is
// written out here.
const IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// A default action posts this to the screen, which presses the hot-spot given in wParam.
const UINT kPressHotSpot = WM_APP + 0x41;

using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);

// The accessibility library, loaded from the system folder by its full path: it is no known
// library of Windows XP, and a file of that name beside setup.exe must never be loaded.
HMODULE AccessibilityLibrary() {
    // The static keeps the result of the first load for the life of the process, so the library is
    // loaded at the first request from a reader and not at start.
    static const HMODULE library = LoadSystemLibrary(L"oleacc.dll");
    return library;
}

// The result can be null when the library or the function is not there, so callers test it before
// the call.
template <class Function> Function AccessibilityFunction(const char* name) {
    return FunctionOf<Function>(AccessibilityLibrary(), name);
}

// The screen's parts in reading order; source is the control's index in the screen's list, or
// -1 for a hot-spot.
std::vector<AccessiblePart> PartsOf(const SkinnedForm& form) {
    // Hidden parts are listed too, with their visibility noted, and get_accState reports them as
    // invisible. Controls whose Describe returns nothing get no part and so no child id.
    std::vector<AccessiblePart> parts;
    const auto& controls = form.Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control* control = controls[i].get();
        if (const std::optional<ControlDescription> seen = control->Describe()) {
            // The index i is stored as the source because sorting into reading order loses the
            // control's position, which AnnounceChange needs to find the part again.
            parts.push_back({seen->role, seen->name, seen->value, control->Bounds(),
                             control->Visible(), std::nullopt, static_cast<int>(i)});
        }
    }
    for (const HotSpot& spot : HotSpotsOf(form.Screen())) {
        // A hot-spot's rectangle is scaled to the form's DPI here, while a control's Bounds are
        // taken as they are; both then serve as client coordinates in accLocation.
        parts.push_back({AccessibleRole::PushButton, HotSpotName(spot.id), "",
                         ScaleRect(spot.rect, form.Dpi()), form.HotSpotVisible(spot.id), spot.id,
                         -1, spot.takesFocus});
    }
    return InReadingOrder(std::move(parts));
}

// The keyboard mark is held by a control, not by the window focus: the first control that reports
// a focused hot-spot decides, and no value means that the screen itself has the keyboard.
std::optional<HotSpotId> MarkedHotSpot(const SkinnedForm& form) {
    for (const auto& control : form.Controls()) {
        if (const std::optional<HotSpotId> focused = control->FocusedHotSpot()) {
            return focused;
        }
    }
    return std::nullopt;
}

// The child id of a part: its place in reading order, from 1.
LONG ChildIdOf(const std::vector<AccessiblePart>& parts, int source,
               std::optional<HotSpotId> hotSpot) {
    // With a hotSpot given, source is ignored; without one, source decides. The part at index 2
    // gets id 3, and a part that is not found gives CHILDID_SELF, which is 0 and means the whole
    // screen.
    for (size_t i = 0; i < parts.size(); ++i) {
        if ((hotSpot && parts[i].hotSpot == hotSpot) || (!hotSpot && parts[i].source == source)) {
            return static_cast<LONG>(i + 1);
        }
    }
    return CHILDID_SELF;
}

// Ownership of the new string passes to the caller; in the accessible object that is the reader,
// which frees it.
BSTR ToBstr(const std::string& text) {
    return late::SysAllocString(ToUtf16(text).c_str());
}

HRESULT ReturnText(const std::string& text, BSTR* result) {
    if (result == nullptr) {
        return E_INVALIDARG;
    }
    // An empty text is answered with a null string and S_FALSE, COM's way of saying that there is
    // nothing to report, so methods can pass "" for a property a part lacks.
    if (text.empty()) {
        *result = nullptr;
        return S_FALSE;
    }
    *result = ToBstr(text);
    return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

void SetChildId(VARIANT* result, LONG id) {
    result->vt = VT_I4;
    result->lVal = id;
}

// One COM object stands for the whole screen, and its parts are told apart by the child id in each
// call. CHILDID_SELF asks about the screen, 1 up to the part count about a part, and anything else
// is refused with E_INVALIDARG where the child matters.
class ScreenAccessible final : public IAccessible {
  public:
    explicit ScreenAccessible(SkinnedForm& form) : form_(form) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
            IsEqualIID(id, kIidAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object may be gone after the delete, so
        // references_ must not be read again.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch: readers call the interface's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        auto create =
            AccessibilityFunction<CreateStdAccessibleObjectFunction>("CreateStdAccessibleObject");
        if (create == nullptr) {
            *parent = nullptr;
            return S_FALSE;
        }
        // The parent of a client area is the standard object of its own window, which the system
        // library supplies.
        return create(form_.Handle(), OBJID_WINDOW, IID_IDispatch,
                      reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        *count = static_cast<LONG>(Parts().size());
        return S_OK;
    }
    // Every child is a simple element of this object.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** result) override {
        *result = nullptr;
        // S_FALSE with a null object tells the reader that the id is valid but has no object of
        // its own, so it goes on asking this one with that id.
        return Part(child) != nullptr ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* result) override {
        if (IsSelf(child)) {
            // The screen's name is worked out with the hot-spots' current visibility, so it can
            // differ while the same screen is open.
            return ReturnText(ScreenName(form_.Screen(), Visibility()), result);
        }
        const AccessiblePart* part = Part(child);
        return part == nullptr ? E_INVALIDARG : ReturnText(part->name, result);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* result) override {
        if (IsSelf(child)) {
            return ReturnText("", result);
        }
        const AccessiblePart* part = Part(child);
        return part == nullptr ? E_INVALIDARG : ReturnText(part->value, result);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* result) override {
        if (IsSelf(child)) {
            return ReturnText(form_.Description(), result);
        }
        return Part(child) == nullptr ? E_INVALIDARG : ReturnText("", result);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* result) override {
        result->vt = VT_I4;
        if (IsSelf(child)) {
            result->lVal = ROLE_SYSTEM_DIALOG;
            return S_OK;
        }
        const AccessiblePart* part = Part(child);
        if (part == nullptr) {
            result->vt = VT_EMPTY;
            return E_INVALIDARG;
        }
        switch (part->role) {
        case AccessibleRole::PushButton:
            result->lVal = ROLE_SYSTEM_PUSHBUTTON;
            break;
        case AccessibleRole::ProgressBar:
            result->lVal = ROLE_SYSTEM_PROGRESSBAR;
            break;
        case AccessibleRole::StaticText:
            result->lVal = ROLE_SYSTEM_STATICTEXT;
            break;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* result) override {
        result->vt = VT_I4;
        const bool enabled = IsWindowEnabled(form_.Handle()) != FALSE;
        const bool hasFocus = GetFocus() == form_.Handle();
        // A disabled window makes the screen and all its parts unavailable, as nothing on it can
        // be used then.
        LONG state = enabled ? 0 : STATE_SYSTEM_UNAVAILABLE;
        if (IsSelf(child)) {
            state |= STATE_SYSTEM_FOCUSABLE;
            if (!form_.Visible()) {
                state |= STATE_SYSTEM_INVISIBLE;
            }
            // The screen counts as focused only while no button is marked; otherwise the marked
            // button takes the focused state below, so the two never claim it together.
            if (hasFocus && !MarkedHotSpot(form_)) {
                state |= STATE_SYSTEM_FOCUSED;
            }
            result->lVal = state;
            return S_OK;
        }
        const AccessiblePart* part = Part(child);
        if (part == nullptr) {
            result->vt = VT_EMPTY;
            return E_INVALIDARG;
        }
        if (!part->visible) {
            state |= STATE_SYSTEM_INVISIBLE;
        }
        if (part->role != AccessibleRole::PushButton) {
            state |= STATE_SYSTEM_READONLY;
        } else if (part->takesFocus) {
            state |= STATE_SYSTEM_FOCUSABLE;
            if (hasFocus && MarkedHotSpot(form_) == part->hotSpot) {
                state |= STATE_SYSTEM_FOCUSED;
            }
        }
        result->lVal = state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* result) override {
        *result = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* result) override {
        if (IsSelf(child)) {
            return ReturnText("", result);
        }
        const AccessiblePart* part = Part(child);
        if (part == nullptr) {
            return E_INVALIDARG;
        }
        return ReturnText(part->hotSpot ? HotSpotShortcut(*part->hotSpot) : "", result);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* result) override {
        // Without the keyboard on this window, the answer is an empty variant, even if a button is
        // still marked on the screen.
        if (GetFocus() != form_.Handle()) {
            result->vt = VT_EMPTY;
            return S_FALSE;
        }
        const std::optional<HotSpotId> marked = MarkedHotSpot(form_);
        SetChildId(result, marked ? ChildIdOf(Parts(), -1, marked) : CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* result) override {
        result->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* result) override {
        const AccessiblePart* part = IsSelf(child) ? nullptr : Part(child);
        // Only push buttons name an action; for the screen, labels and bars the empty text becomes
        // S_FALSE.
        return ReturnText(
            part != nullptr && part->role == AccessibleRole::PushButton ? "فشردن" : "", result);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        RECT r;
        if (IsSelf(child)) {
            GetClientRect(form_.Handle(), &r);
        } else if (const AccessiblePart* part = Part(child)) {
            r = {part->bounds.left, part->bounds.top, part->bounds.Right(), part->bounds.Bottom()};
        } else {
            return E_INVALIDARG;
        }
        // The two corners are mapped as two points from client to screen coordinates, and the size
        // is taken afterwards. With the client area at 300,200, a part from 10,20 to 110,50 is
        // reported as left 310, top 220, width 100, height 30.
        MapWindowPoints(form_.Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* result) override {
        result->vt = VT_EMPTY;
        const LONG count = static_cast<LONG>(Parts().size());
        // A target of 0 stands for no move, so directions that are not handled, such as up or
        // left, end in S_FALSE at the range check.
        LONG target = 0;
        if (IsSelf(start)) {
            if (direction == NAVDIR_FIRSTCHILD) {
                target = 1;
            } else if (direction == NAVDIR_LASTCHILD) {
                target = count;
            }
        } else if (Part(start) != nullptr) {
            if (direction == NAVDIR_NEXT) {
                target = start.lVal + 1;
            } else if (direction == NAVDIR_PREVIOUS) {
                target = start.lVal - 1;
            }
        } else {
            return E_INVALIDARG;
        }
        // Stops at both ends without wrapping round: with 5 parts, next from 5 gives 6 and
        // previous from 1 gives 0, and both are refused. On a screen without parts the last child
        // is 0 as well.
        if (target < 1 || target > count) {
            return S_FALSE;
        }
        SetChildId(result, target);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* result) override {
        POINT p = {x, y};
        ScreenToClient(form_.Handle(), &p);
        RECT client;
        GetClientRect(form_.Handle(), &client);
        if (!PtInRect(&client, p)) {
            result->vt = VT_EMPTY;
            return S_FALSE;
        }
        // Only visible hot-spots are tested, so a point over a label or a bar is reported as the
        // screen itself.
        const HotSpot* spot = HitTest(form_.Screen(), p.x, p.y, form_.Dpi(),
                                      [this](HotSpotId id) { return form_.HotSpotVisible(id); });
        SetChildId(result, spot != nullptr ? ChildIdOf(Parts(), -1, spot->id) : CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        const AccessiblePart* part = IsSelf(child) ? nullptr : Part(child);
        if (part == nullptr || !part->hotSpot) {
            // A valid child without a hot-spot has no action to run, which is a different answer
            // from a child id that does not exist.
            return IsSelf(child) || part != nullptr ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
        }
        // A hidden button, or a button on a disabled screen, is refused here and no message is
        // posted.
        if (!part->visible || !IsWindowEnabled(form_.Handle())) {
            return E_FAIL;
        }
        PostMessageW(form_.Handle(), kPressHotSpot, static_cast<WPARAM>(*part->hotSpot), 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    static bool IsSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    // Read anew on every call: a reader keeps the object while labels change their texts.
    const std::vector<AccessiblePart>& Parts() const {
        parts_ = PartsOf(form_);
        return parts_;
    }
    const AccessiblePart* Part(const VARIANT& child) const {
        const std::vector<AccessiblePart>& parts = Parts();
        // Id 0 is the screen and fails here on purpose, so callers check IsSelf first.
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<LONG>(parts.size())) {
            return nullptr;
        }
        // The pointer leads into parts_, which the next call of Parts or Part fills anew; use it
        // up before calling either again.
        return &parts[static_cast<size_t>(child.lVal - 1)];
    }
    std::function<bool(HotSpotId)> Visibility() const {
        return [this](HotSpotId id) { return form_.HotSpotVisible(id); };
    }

    // Starts at 1 for the creator, which gives this reference up with Release in
    // HandleAccessibleMessage.
    LONG references_ = 1;
    SkinnedForm& form_;
    // Mutable because the const lookups refill it; it keeps the list alive after Parts returns.
    mutable std::vector<AccessiblePart> parts_;
};

} // namespace

bool HandleAccessibleMessage(SkinnedForm& form, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT& result) {
    if (message == kPressHotSpot) {
        form.PressHotSpot(static_cast<HotSpotId>(wParam));
        result = 0;
        return true;
    }
    // Only the low 32 bits of lParam hold the object id, so it is cut to LONG before the
    // comparison: OBJID_CLIENT is -4, and a 64-bit value of 0xFFFFFFFC would otherwise not equal
    // it.
    if (message != WM_GETOBJECT || static_cast<LONG>(lParam) != OBJID_CLIENT) {
        return false;
    }
    auto answer = AccessibilityFunction<LresultFromObjectFunction>("LresultFromObject");
    // Without the library the message counts as not handled, and result is left untouched.
    if (answer == nullptr) {
        return false;
    }
    auto* object = new ScreenAccessible(form);
    result = answer(kIidAccessible, wParam, object);
    // LresultFromObject takes its own reference for the reader, so the creator's is dropped here;
    // if the call failed, this frees the object.
    object->Release();
    return true;
}

void AnnounceFocus(const SkinnedForm& form) {
    // A mark that moves while the window lacks the keyboard is not announced, since readers would
    // follow it away from where the user is.
    if (GetFocus() != form.Handle()) {
        return;
    }
    const std::optional<HotSpotId> marked = MarkedHotSpot(form);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, form.Handle(), OBJID_CLIENT,
                   marked ? ChildIdOf(PartsOf(form), -1, marked) : CHILDID_SELF);
}

void AnnounceChange(const SkinnedForm& form, const Control& control, DWORD event) {
    // Controls can change before the window exists, and there is no window yet to send an event
    // for.
    if (form.Handle() == nullptr) {
        return;
    }
    const auto& controls = form.Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].get() == &control) {
            const LONG id = ChildIdOf(PartsOf(form), static_cast<int>(i), std::nullopt);
            // A control without a description has no part, and the resulting CHILDID_SELF would
            // announce a change of the whole screen, so the event is left out.
            if (id != CHILDID_SELF) {
                NotifyWinEvent(event, form.Handle(), OBJID_CLIENT, id);
            }
        }
    }
}

void AnnounceScreenChange(const SkinnedForm& form) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form.Handle(), OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, form.Handle(), OBJID_CLIENT, CHILDID_SELF);
}

} // namespace vorkal::ui
