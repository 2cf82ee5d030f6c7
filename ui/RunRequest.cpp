#include "ui/RunRequest.h"

#include "engine/ExitCodes.h"
#include "ui/kit/Application.h"

namespace vorkal::ui {

RunRequest Request;

void LoggedPlatform::EndProcess(unsigned code) {
    Request.log.Exit(code);
    Win32Platform::EndProcess(code);
}

void EndByUser() {
    App.GetPlatform().EndProcess(Request.line.any ? kExitCancelled : kExitInstalled);
}

void EndAfterNotice(const std::string& notice) {
    if (Request.line.any) {
        Request.log.Notice(notice);
        App.GetPlatform().EndProcess(NoticeEndFor(notice).code);
    }
}

} // namespace vorkal::ui
