// The shell: links, its folders, starting programs; and fonts in the running session.
#include <cstdio>

#include "engine/core/InstallError.h"
#include "engine/core/Texts.h"
#include "win32/ComApartment.h"
#include "win32/LateLibraries.h"
#include "win32/Utf16.h"
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>

namespace vorkal {

namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface> class ComRef {
  public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (pointer_)
            pointer_->Release();
    }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    // For a COM call to fill. It must be used while the pointer is still null: a reference already
    // held would be overwritten without its Release.
    void** out() { return reinterpret_cast<void**>(&pointer_); }
    // Gives up the reference without calling Release, so the destructor then does nothing and
    // whoever took the pointer owes the Release.
    Interface* release() {
        Interface* pointer = pointer_;
        pointer_ = nullptr;
        return pointer;
    }

  private:
    Interface* pointer_ = nullptr;
};

// Holds two interfaces of one shell link object. The setters change that object in memory through
// IShellLinkW; nothing reaches the disk until Save writes it through IPersistFile.
class Win32ShellLink : public ShellLink {
  public:
    // Takes over the caller's two references without an AddRef, so the caller must let go of its
    // own hold on them afterwards.
    Win32ShellLink(IShellLinkW* link, IPersistFile* file) : link_(link), file_(file) {}
    Win32ShellLink(const Win32ShellLink&) = delete;
    Win32ShellLink& operator=(const Win32ShellLink&) = delete;
    ~Win32ShellLink() override {
        file_->Release();
        link_->Release();
    }

    void SetPath(const std::string& target) override { link_->SetPath(ToUtf16(target).c_str()); }

    void SetWorkingDirectory(const std::string& folder) override {
        link_->SetWorkingDirectory(ToUtf16(folder).c_str());
    }

    uint32_t Save(const std::string& linkFile) override {
        // FALSE keeps linkFile from becoming the object's current file. A failure is returned as
        // the whole HRESULT, so access denied comes back as 0x80070005, not as 5.
        const HRESULT result = file_->Save(ToUtf16(linkFile).c_str(), FALSE);
        return SUCCEEDED(result) ? 0 : static_cast<uint32_t>(result);
    }

  private:
    IShellLinkW* link_;
    IPersistFile* file_;
};

} // namespace
std::unique_ptr<ShellLink> Win32Platform::CreateShellLink() {
    JoinComApartment();
    ComRef<IUnknown> object;
    // Asking for plain IUnknown first keeps two failures apart: an object that cannot be created
    // is reported with the system's text, one that lacks an interface as InterfaceNotSupported.
    const HRESULT result =
        late::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                               IID_IUnknown, object.out());
    if (FAILED(result)) {
        std::string text = SystemMessage(static_cast<uint32_t>(result));
        // The system may have no text for an HRESULT; the error then shows the code itself.
        if (text.empty()) {
            char code[32];
            std::snprintf(code, sizeof(code), text::kOleError, static_cast<unsigned>(result));
            text = code;
        }
        throw InstallError(ErrorKind::System, "", text);
    }
    ComRef<IShellLinkW> link;
    ComRef<IPersistFile> file;
    if (FAILED(object->QueryInterface(IID_IShellLinkW, link.out())) ||
        FAILED(object->QueryInterface(IID_IPersistFile, file.out())))
        throw InstallError(ErrorKind::InterfaceNotSupported);
    // The references are given up after the new object exists. If make_unique throws, link and
    // file still own them and release them; the two release() calls that follow cannot throw, so
    // nothing is released twice.
    auto shellLink = std::make_unique<Win32ShellLink>(link.get(), file.get());
    link.release();
    file.release();
    return shellLink;
}

std::string ShellFolderPathFor(ShellFolder folder, void* token) {
    // The desktop's real directory on disk, not the virtual CSIDL_DESKTOP at the root of the
    // shell's namespace. It also serves as the value for ShellFolder::Desktop.
    int csidl = CSIDL_DESKTOPDIRECTORY;
    switch (folder) {
    case ShellFolder::Desktop:
        break;
    case ShellFolder::StartMenu:
        csidl = CSIDL_STARTMENU;
        break;
    case ShellFolder::CommonDesktop:
        csidl = CSIDL_COMMON_DESKTOPDIRECTORY;
        break;
    case ShellFolder::CommonStartMenu:
        csidl = CSIDL_COMMON_STARTMENU;
        break;
    }
    wchar_t path[MAX_PATH];
    // Compared with S_OK rather than tested with SUCCEEDED, so S_FALSE, a success code, also gives
    // "" and path is not read.
    if (late::SHGetFolderPathW(nullptr, csidl, static_cast<HANDLE>(token), SHGFP_TYPE_CURRENT,
                               path) != S_OK)
        return std::string();
    return ToUtf8(path);
}

std::string Win32Platform::ShellFolderPath(ShellFolder folder) {
    return ShellFolderPathFor(folder, nullptr);
}

void Win32Platform::ShellExecute(uintptr_t owner, const std::string& verb, const std::string& file,
                                 const std::string& parameters, const std::string& folder,
                                 int show) {
    JoinComApartment();
    late::ShellExecuteW(reinterpret_cast<HWND>(owner), ToUtf16(verb).c_str(), ToUtf16(file).c_str(),
                        ToUtf16(parameters).c_str(), ToUtf16(folder).c_str(), show);
}

namespace {

// A BSTR of the text, freed with it.
class ShellText {
  public:
    explicit ShellText(const std::string& text)
        : text_(late::SysAllocString(ToUtf16(text).c_str())) {}
    ShellText(const ShellText&) = delete;
    ShellText& operator=(const ShellText&) = delete;
    ~ShellText() { late::SysFreeString(text_); }
    BSTR Get() const { return text_; }
    // The VARIANT borrows the string: it must not be cleared with VariantClear, which would free
    // the BSTR a second time, and must not be used after this object is gone.
    VARIANT Variant() const {
        VARIANT value = {};
        value.vt = VT_BSTR;
        value.bstrVal = text_;
        return value;
    }

  private:
    BSTR text_;
};

// The desktop's shell, which runs in the signed-in person's session with that person's own
// rights: its window's browser, active view and that view's automation object, whose
// application starts programs as the desktop does.
bool DesktopShellDispatch(ComRef<IShellDispatch2>& shell) {
    ComRef<IShellWindows> windows;
    if (FAILED(late::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER,
                                      IID_IShellWindows, windows.out())))
        return false;
    VARIANT location = {}; // VT_EMPTY: the desktop is found by its class alone
    VARIANT root = {};
    long window = 0;
    ComRef<IDispatch> desktop;
    // S_FALSE is a success code too, so the result must be exactly S_OK and the pointer set before
    // desktop is used.
    if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                              reinterpret_cast<IDispatch**>(desktop.out())) != S_OK ||
        desktop.get() == nullptr)
        return false;
    // Each step's interface has its own holder, so a chain that breaks off halfway still releases
    // what it had reached.
    ComRef<IServiceProvider> provider;
    ComRef<IShellBrowser> browser;
    ComRef<IShellView> view;
    ComRef<IDispatch> background;
    ComRef<IShellFolderViewDual> folderView;
    ComRef<IDispatch> application;
    // The && stops at the first failure, so no call goes through a pointer that the step before it
    // did not fill. The last step is the one that sets shell, which stays empty when any step
    // fails.
    return SUCCEEDED(desktop->QueryInterface(IID_IServiceProvider, provider.out())) &&
           SUCCEEDED(
               provider->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.out())) &&
           SUCCEEDED(browser->QueryActiveShellView(reinterpret_cast<IShellView**>(view.out()))) &&
           SUCCEEDED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.out())) &&
           SUCCEEDED(background->QueryInterface(IID_IShellFolderViewDual, folderView.out())) &&
           SUCCEEDED(
               folderView->get_Application(reinterpret_cast<IDispatch**>(application.out()))) &&
           SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, shell.out()));
}

} // namespace

// The system's account has no person signed in whose shell could start it; a process with
// raised rights would hand them on with any other way of starting.
bool Win32Platform::ShellExecuteAsDesktopUser(const std::string& file, const std::string& folder,
                                              int show) {
    if (RunsAsSystemAccount())
        return false;
    JoinComApartment();
    ComRef<IShellDispatch2> shell;
    if (!DesktopShellDispatch(shell))
        return false;
    // These three own the strings that the call below borrows, so they must live until it has
    // returned.
    const ShellText program(file);
    const ShellText directory(folder);
    const ShellText verb("open");
    // Left as VT_EMPTY, which stands for an optional argument not given: the program starts
    // without parameters.
    VARIANT arguments = {};
    VARIANT where = directory.Variant();
    VARIANT operation = verb.Variant();
    VARIANT shown = {};
    shown.vt = VT_I4;
    shown.lVal = show;
    // The method's name in the shell headers went through their ShellExecute macro, which
    // Win32Api.h takes away only after them.
#ifdef UNICODE
    return SUCCEEDED(shell->ShellExecuteW(program.Get(), arguments, where, operation, shown));
#else
    return SUCCEEDED(shell->ShellExecuteA(program.Get(), arguments, where, operation, shown));
#endif
}

bool Win32Platform::AddFontResource(const std::string& path) {
    // The call returns the number of fonts added, so 0 means that none was.
    return AddFontResourceW(ToUtf16(path).c_str()) != 0;
}

void Win32Platform::BroadcastFontChange() {
    // A plain SendMessage would wait without end on one window that does not answer. Here hung
    // windows are passed over and the limit of 1000 ms holds for each window, so three slow ones
    // can take about 3 seconds.
    SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
}

} // namespace vorkal
