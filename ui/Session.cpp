/*
 * Writes the exit code to the log before the process ends, and chooses that code by
 * RunSession.line.any.
 */
#include "ui/Session.h"

#include "engine/ExitCodes.h"
#include "ui/Application.h"

namespace vorkal::ui {

Session RunSession;

void SessionPlatform::EndProcess(unsigned code) {
    RunSession.log.Exit(code);
    Win32Platform::EndProcess(code);
}

void EndByUser() {
    App.GetPlatform().EndProcess(RunSession.line.any ? kExitCancelled : kExitInstalled);
}

void EndAfterNotice(const std::string& notice) {
    // When line.any is false this returns and the caller runs on.
    if (RunSession.line.any) {
        RunSession.log.Notice(notice);
        App.GetPlatform().EndProcess(NoticeEndFor(notice).code);
    }
}

} // namespace vorkal::ui
