// Small files go in runs: of a run of consecutive small files, the second half is copied on a
// second thread while this one copies the first half and keeps the screen answering; the second
// half's progress is shown once the thread is done, so the bar still walks the listing in order.
// Every file still goes through its temporary name, and an existing one is still never
// overwritten: each file is placed exactly as it would be alone.
#include "engine/copy/CopyMedium.h"

#include <exception>
#include <memory>

#include "engine/copy/CopyFileStream.h"
#include "engine/copy/PlaceFile.h"
#include "engine/core/Paths.h"
#include "engine/core/Texts.h"
#include "engine/medium/ReleaseCheck.h"

namespace vorkal {

namespace {

// A file of one block: its cost is its calls, which a second thread can overlap.
constexpr int64_t kSmallFile = kCopyBlockSize;

// The most files in one run: enough to pay for the hand-over many times, few enough that the
// screen waits for the second thread no longer than it would for a few small files.
constexpr size_t kRunFiles = 64;

class MediumCopy {
  public:
    MediumCopy(TInstallState& state, Platform& platform, InstallProgress& progress,
               const ProgressScale& scale)
        : state_(state), platform_(platform), progress_(progress), scale_(scale) {
        for (const std::string& file : state.SourceFiles) {
            shipped_.Add(JoinPath(state.InstallDir, file));
        }
    }

    void CopyAll() {
        state_.CopiedBytes = 0;
        const size_t count = state_.SourceFiles.size();
        std::unique_ptr<PlatformWorker> worker;
        for (size_t first = 0; first < count;) {
            size_t end = first;
            while (end < count && end - first < kRunFiles && state_.SourceSizes[end] < kSmallFile) {
                ++end;
            }
            if (end - first >= 2 && !worker) {
                worker = platform_.CreateWorker();
            }
            if (end - first < 2 || !worker) {
                Show(first);
                Place(first, true);
                ++first;
                continue;
            }
            CopyRun(*worker, first, end);
            first = end;
        }
    }

  private:
    // The progress and the caption for one file; the screen answers between files.
    void Show(size_t index) {
        state_.DestPath = JoinPath(state_.InstallDir, state_.SourceFiles[index]);
        state_.SrcPath = JoinPath(state_.SourceDir, state_.SourceFiles[index]);
        state_.CopiedBytes += state_.SourceSizes[index];
        progress_.UpdateProgress(scale_.Position(state_.CopiedBytes),
                                 text::kFileCaption + state_.SrcPath);
        progress_.PumpEvents();
    }

    // An existing file is never overwritten: a destination the run made holds none, the check
    // keeps it otherwise, and the final move refuses an existing name all the same, so a new
    // destination costs no lookup per file. The medium is found from the start folder, wherever
    // the folder chooser has moved the current folder in the meantime. Only the screen's own
    // thread looks at events inside a large file.
    void Place(size_t index, bool answerScreen) {
        const std::string& file = state_.SourceFiles[index];
        const std::string target = JoinPath(state_.InstallDir, file);
        if (!state_.DestinationIsNew && platform_.FileExists(target)) {
            return;
        }
        const std::string source = JoinPath(state_.SourceDir, file);
        std::function<void()> afterBlock;
        if (answerScreen) {
            afterBlock = [this] { progress_.PumpEvents(); };
        }
        PlaceFile(platform_, JoinPath(state_.StartDir, source), target, false, shipped_,
                  ListedFor(state_, platform_, source), afterBlock);
    }

    void CopyRun(PlatformWorker& worker, size_t first, size_t end) {
        const size_t middle = first + (end - first + 1) / 2;
        std::exception_ptr failure;
        size_t failedAt = end;
        worker.Start([this, middle, end, &failure, &failedAt] {
            for (size_t index = middle; index < end; ++index) {
                try {
                    Place(index, false);
                } catch (...) {
                    failure = std::current_exception();
                    failedAt = index;
                    return;
                }
            }
        });
        {
            // The second thread's files are waited for also when one of these fails, so none
            // is left half-made behind the error.
            WaitAtEnd waitAtEnd(worker);
            for (size_t index = first; index < middle; ++index) {
                Show(index);
                Place(index, true);
            }
        }
        for (size_t index = middle; index < end; ++index) {
            Show(index);
            if (index == failedAt) {
                std::rethrow_exception(failure);
            }
        }
    }

    class WaitAtEnd {
      public:
        explicit WaitAtEnd(PlatformWorker& worker) : worker_(worker) {}
        ~WaitAtEnd() { worker_.Wait(); }
        WaitAtEnd(const WaitAtEnd&) = delete;
        WaitAtEnd& operator=(const WaitAtEnd&) = delete;

      private:
        PlatformWorker& worker_;
    };

    TInstallState& state_;
    Platform& platform_;
    InstallProgress& progress_;
    const ProgressScale& scale_;
    ShippedNames shipped_;
};

} // namespace

void CopyMediumFiles(TInstallState& state, Platform& platform, InstallProgress& progress,
                     const ProgressScale& scale) {
    MediumCopy(state, platform, progress, scale).CopyAll();
}

} // namespace vorkal
