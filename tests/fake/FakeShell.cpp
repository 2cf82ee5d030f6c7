// Shell and process: shell links, shell folders and execution, fonts, the process's rights
// and its end.
#include "engine/core/InstallError.h"
#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

namespace {

class FakeLink : public ShellLink {
  public:
    explicit FakeLink(FakeWindows& windows) : windows_(windows) {}
    void SetPath(const std::string& target) override { record_.target = target; }
    void SetWorkingDirectory(const std::string& folder) override {
        record_.workingDirectory = folder;
    }
    uint32_t Save(const std::string& linkFile) override {
        record_.file = linkFile;
        return windows_.SaveLink(record_);
    }

  private:
    FakeWindows& windows_;
    FakeShellLinkRecord record_;
};

// Results of a failed save as the shell gives them: a Windows error in an HRESULT.
uint32_t SaveFailure(uint32_t error) {
    return 0x80070000u | error;
}

} // namespace

std::unique_ptr<ShellLink> FakeWindows::CreateShellLink() {
    if (shellLinkError_) {
        throw InstallError(ErrorKind::System, "", *shellLinkError_);
    }
    return std::make_unique<FakeLink>(*this);
}

uint32_t FakeWindows::SaveLink(const FakeShellLinkRecord& link) {
    if (linkSaveError_ != 0) {
        return linkSaveError_;
    }
    Resolved where;
    if (!Resolve(link.file, where) || where.device) {
        return SaveFailure(kErrorInvalidName);
    }
    Located at = Locate(where);
    const std::shared_ptr<Node>& existing = at.node;
    if (at.error != 0 || !at.parent) {
        return SaveFailure(at.error != 0 ? at.error : kErrorPathNotFound);
    }
    if (existing && (existing->IsFolder() || (existing->attributes & kAttrReadOnly) != 0)) {
        return SaveFailure(kErrorAccessDenied);
    }
    // Acting as another account, the folder the name leads to and a file there must be ones
    // that account may change.
    const std::string acting = ActingAccount();
    if (!acting.empty() &&
        (!MayChange(acting, *at.parent) || (existing && !MayChange(acting, *existing)))) {
        return SaveFailure(kErrorAccessDenied);
    }
    AddFile(Join(where), "link to " + link.target);
    FakeShellLinkRecord saved = link;
    saved.file = Join(where);
    links_.push_back(saved);
    return 0;
}

std::string FakeWindows::ShellFolderPath(ShellFolder folder) {
    auto it = shellFolders_.find(folder);
    return it == shellFolders_.end() ? "" : it->second;
}

void FakeWindows::ShellExecute(uintptr_t owner, const std::string& verb, const std::string& file,
                               const std::string& parameters, const std::string& folder, int show) {
    executes_.push_back({owner, verb, file, parameters, folder, show});
}

// The desktop's shell starts the program as the person signed in; the system's account has no
// such person.
bool FakeWindows::ShellExecuteAsDesktopUser(const std::string& file, const std::string& folder,
                                            int show) {
    if (!desktopShell_ || systemAccount_) {
        return false;
    }
    executes_.push_back({0, "desktop-user", file, "", folder, show});
    return true;
}

bool FakeWindows::AddFontResource(const std::string& path) {
    fontResources_.push_back(path);
    return FileExists(path);
}

uint32_t FakeWindows::RelaunchElevated(const std::string& folder,
                                       const std::vector<std::string>& arguments) {
    // The consent prompt waits for the person; anything may happen meanwhile.
    RunHooks("RelaunchElevated");
    relaunches_.push_back(folder);
    relaunchArguments_.push_back(arguments);
    return relaunchResult_;
}

unsigned FakeWindows::WaitForRelaunched() {
    if (relaunches_.empty() || relaunchResult_ != 0) {
        throw std::logic_error("fake: no copy was started for rights");
    }
    if (!relaunchedCopy_) {
        return relaunchedExitCode_;
    }
    // The copy runs as a process of its own; this one waits, its handles open, until it ends.
    const int process = process_;
    const int parent = parentProcess_;
    const std::vector<std::string> arguments = arguments_;
    const Elevation elevation = elevation_;
    const Resolved current = current_;
    parentProcess_ = process_;
    process_ = nextProcess_++;
    arguments_ = relaunchArguments_.back();
    elevation_ = Elevation::Elevated;
    if (!SetCurrentDirectory(relaunches_.back())) {
        throw std::logic_error("fake: the copy for rights cannot start in " + relaunches_.back());
    }
    unsigned code = 0;
    try {
        code = relaunchedCopy_();
    } catch (const ProcessEnded& ended) {
        code = ended.code;
    }
    // What the ended copy held goes with it.
    if (singleRunHolder_ == process_) {
        singleRunHolder_ = 0;
    }
    for (auto it = namedObjects_.begin(); it != namedObjects_.end();) {
        it = it->second.process == process_ ? namedObjects_.erase(it) : std::next(it);
    }
    process_ = process;
    parentProcess_ = parent;
    arguments_ = arguments;
    elevation_ = elevation;
    current_ = current;
    return code;
}

// No time passes: what another program does meanwhile is a hook on Wait.
void FakeWindows::Wait(unsigned milliseconds) {
    waited_ += milliseconds;
    RunHooks("Wait");
}

namespace {

// The work runs on the calling thread, at once or when it is waited for, so the order of events
// is the one the test chose.
class FakeWorker : public PlatformWorker {
  public:
    explicit FakeWorker(bool late) : late_(late) {}
    void Start(std::function<void()> work) override {
        if (late_) {
            pending_ = std::move(work);
        } else {
            work();
        }
    }
    void Wait() override {
        if (pending_) {
            const std::function<void()> work = std::move(pending_);
            pending_ = nullptr;
            work();
        }
    }

  private:
    bool late_;
    std::function<void()> pending_;
};

} // namespace

std::unique_ptr<PlatformWorker> FakeWindows::CreateWorker() {
    if (workersRefused_) {
        return nullptr;
    }
    return std::make_unique<FakeWorker>(workersLate_);
}

void FakeWindows::EndProcess(unsigned code) {
    throw ProcessEnded{code};
}

bool FakeWindows::ProgramVersion(uint64_t& version) {
    if (programVersion_) {
        version = *programVersion_;
    }
    return programVersion_.has_value();
}

// Windows only records the pair; whether the move can be made is seen at the restart.
uint32_t FakeWindows::MoveFileAtRestart(const std::string& from, const std::string& to) {
    pendingRenames_.emplace_back(FullPath(from), FullPath(to));
    return 0;
}

} // namespace vorkal
