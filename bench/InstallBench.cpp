// Runs the installation engine on a medium through the real Windows layer, without screens,
// and prints the run's wall time and the process's peak memory. Used by run_bench.py.
//
//   install_bench.exe MEDIUM_FOLDER DESTINATION
#define PSAPI_VERSION 2
#include "win32/Win32Api.h"

#include <psapi.h>

#include <chrono>
#include <cstdio>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/RunInstall.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace {

// Lets the engine run without a screen: notices go to stderr, which keeps stdout for the result
// line.
class SilentProgress : public vorkal::InstallProgress {
  public:
    void PumpEvents() override {}
    void ShowNotice(const std::string& text, vorkal::NoticeKind) override {
        std::fprintf(stderr, "notice: %s\n", text.c_str());
    }
    void HideNavigation() override {}
    void ShowProgress(int32_t) override {}
    void UpdateProgress(int32_t, const std::string&) override {}
    void ShowFinished(uint8_t) override { finished = true; }
    // Stays false when RunInstall returns without reporting the finished screen; the exit code is
    // then 1, even though no exception was thrown.
    bool finished = false;
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: install_bench MEDIUM_FOLDER DESTINATION\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // RunInstall is given only the destination, so the medium folder reaches the engine as the
    // process's current directory.
    if (!SetCurrentDirectoryW(argv[1])) {
        std::fprintf(stderr, "cannot enter the medium folder\n");
        return 2;
    }
    vorkal::Win32Platform platform;
    vorkal::TInstallState state;
    vorkal::InitInstallState(state, platform);
    SilentProgress progress;
    // The clock starts after InitInstallState, so the time covers RunInstall alone.
    const auto start = std::chrono::steady_clock::now();
    try {
        vorkal::RunInstall(state, platform, vorkal::ToUtf8(argv[2]), progress);
    } catch (const vorkal::InstallError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // Windows keeps these peaks for the whole life of the process, so they also include the set-up
    // before the clock started.
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // The casts match %llu on 32-bit builds too, where size_t is narrower. Dividing by 1024 turns
    // the byte counts into KiB.
    std::printf("files=%llu seconds=%.3f peak_working_set_kib=%llu peak_pagefile_kib=%llu\n",
                static_cast<unsigned long long>(state.SourceFiles.size()), seconds.count(),
                static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024),
                static_cast<unsigned long long>(counters.PeakPagefileUsage / 1024));
    return progress.finished ? 0 : 1;
}
