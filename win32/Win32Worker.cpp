// The second thread of a copy: it waits for work, runs it, and says when it is done. One such
// thread serves a whole file, so the cost of starting it is paid once per file, not per block.
#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

class Win32Worker : public PlatformWorker {
  public:
    Win32Worker(HANDLE started, HANDLE done) : started_(started), done_(done) {}
    Win32Worker(const Win32Worker&) = delete;
    Win32Worker& operator=(const Win32Worker&) = delete;
    ~Win32Worker() override {
        if (thread_ != nullptr) {
            Wait();
            work_ = nullptr; // no work: the thread ends
            SetEvent(started_);
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
        CloseHandle(started_);
        CloseHandle(done_);
    }

    bool Run() {
        thread_ = CreateThread(nullptr, 0, &Win32Worker::Main, this, 0, nullptr);
        return thread_ != nullptr;
    }

    void Start(std::function<void()> work) override {
        work_ = std::move(work);
        busy_ = true;
        SetEvent(started_);
    }

    void Wait() override {
        if (busy_) {
            WaitForSingleObject(done_, INFINITE);
            busy_ = false;
        }
    }

  private:
    static DWORD WINAPI Main(void* self) {
        auto* worker = static_cast<Win32Worker*>(self);
        for (;;) {
            WaitForSingleObject(worker->started_, INFINITE);
            if (!worker->work_) {
                return 0;
            }
            worker->work_();
            SetEvent(worker->done_);
        }
    }

    HANDLE started_;
    HANDLE done_;
    HANDLE thread_ = nullptr;
    std::function<void()> work_;
    bool busy_ = false;
};

} // namespace

std::unique_ptr<PlatformWorker> Win32Platform::CreateWorker() {
    const HANDLE started = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (started == nullptr || done == nullptr) {
        if (started != nullptr) {
            CloseHandle(started);
        }
        if (done != nullptr) {
            CloseHandle(done);
        }
        return nullptr;
    }
    auto worker = std::make_unique<Win32Worker>(started, done);
    return worker->Run() ? std::move(worker) : nullptr;
}

} // namespace vorkal
