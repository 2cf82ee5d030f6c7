// Files copied ahead on a second thread. A small file's copy waits mostly for the system's
// answer to each of its calls, one after another, so while this thread puts files in place, a
// second one copies the next files to their temporary names and keeps them open. Their names
// are taken in the medium's order all the same: this thread moves each copy into place at its
// turn, and a copy whose turn never comes, since an earlier file failed, is discarded through
// its handle.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/copy/PlaceFile.h"
#include "engine/core/Platform.h"
#include "engine/medium/MediumList.h"

namespace vorkal {

// One file to copy ahead, as PlaceFile takes it.
struct FileAhead {
    std::string source;
    std::string target;
    const ListedFile* expected = nullptr;
};

class CopiedAhead {
  public:
    CopiedAhead(Platform& platform, PlatformWorker& worker, const ShippedNames& shipped)
        : platform_(platform), worker_(worker), shipped_(shipped) {}
    // Waits for the worker and discards every copy not taken.
    ~CopiedAhead();
    CopiedAhead(const CopiedAhead&) = delete;
    CopiedAhead& operator=(const CopiedAhead&) = delete;

    // Copies the files on the worker, in their order, until one fails; copies of the batch
    // before that were not taken are discarded.
    void Start(std::vector<FileAhead> files);
    // The copy of the batch's file at index, still open under its temporary name, once the
    // worker is done. The error of copying it is thrown instead; nothing after it was copied.
    std::unique_ptr<PlatformFile> Take(size_t index);

  private:
    void Finish();

    Platform& platform_;
    PlatformWorker& worker_;
    const ShippedNames& shipped_;
    std::vector<FileAhead> files_;
    std::vector<std::unique_ptr<PlatformFile>> copies_;
    std::exception_ptr error_;
    size_t failedAt_ = 0;
    bool running_ = false;
};

} // namespace vorkal
