/*
 * Picks the exit code for each way the program can end and sends it through the application's
 * platform; a start without switches gets kExitInstalled or, after a notice, simply runs on.
 */
#include "ui/RunRequest.h"

#include "engine/core/ExitCodes.h"
#include "ui/kit/Application.h"

namespace vorkal::ui {

RunRequest Request;

void LoggedPlatform::EndProcess(unsigned code) {
    Request.log.Exit(code);
    Win32Platform::EndProcess(code);
}

void EndByUser() {
    if (!Request.line.any) {
        App.GetPlatform().EndProcess(kExitInstalled);
    }
    // Tested before failed, so a recorded outcome wins even when an error was noted as well.
    if (Request.outcome) {
        App.GetPlatform().EndProcess(*Request.outcome);
    }
    App.GetPlatform().EndProcess(Request.failed ? kExitFailed : kExitCancelled);
}

void EndFinished() {
    App.GetPlatform().EndProcess(Request.line.any ? Request.outcome.value_or(kExitInstalled)
                                                  : kExitInstalled);
}

void EndAfterNotice(const std::string& notice) {
    if (Request.line.any) {
        Request.log.Notice(notice);
        App.GetPlatform().EndProcess(NoticeEndFor(notice).code);
    }
}

} // namespace vorkal::ui
