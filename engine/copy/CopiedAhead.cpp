/*
 * Runs one batch of copies at a time on the worker and hands the open results over by index. The
 * two threads share files_, copies_, error_ and failedAt_ without a lock, so Take and Finish wait
 * for the worker before they touch them.
 */
#include "engine/copy/CopiedAhead.h"

#include <utility>

namespace vorkal {

CopiedAhead::~CopiedAhead() {
    Finish();
}

void CopiedAhead::Start(std::vector<FileAhead> files) {
    Finish();
    files_ = std::move(files);
    copies_.resize(files_.size());
    error_ = nullptr;
    // The batch's size stands for no failure: with three files, 3 means all were copied, 1 means
    // only the first was.
    failedAt_ = files_.size();
    running_ = true;
    worker_.Start([this] {
        for (size_t i = 0; i < files_.size(); ++i) {
            try {
                copies_[i] = CopyBesideTarget(platform_, files_[i].source, files_[i].target,
                                              shipped_, files_[i].expected);
            } catch (...) {
                error_ = std::current_exception();
                failedAt_ = i;
                return;
            }
        }
    });
}

std::unique_ptr<PlatformFile> CopiedAhead::Take(size_t index) {
    if (running_) {
        worker_.Wait();
        running_ = false;
    }
    if (index == failedAt_) {
        std::rethrow_exception(error_);
    }
    return std::move(copies_.at(index));
}

// The worker is waited for before anything it fills is touched.
void CopiedAhead::Finish() {
    if (running_) {
        worker_.Wait();
        running_ = false;
    }
    for (std::unique_ptr<PlatformFile>& copy : copies_) {
        if (copy) {
            copy->Discard();
        }
    }
    copies_.clear();
}

} // namespace vorkal
