/*
 * Keeps the record of failures that do not stop a run and turns it into log lines, a closing text
 * and an exit code. Steps add to state.Failures through NoteFailure; OutcomeText and OutcomeCode
 * read that list and RestartNeeded afterwards, so they describe the run only once its steps are
 * over. Both look at the failures first, which keeps the text and the code in agreement.
 */
#include "engine/core/RunOutcome.h"

#include <cstdio>

#include "engine/core/ExitCodes.h"
#include "engine/core/NoticeText.h"
#include "engine/core/Texts.h"
#include "engine/start/SetupLog.h"

namespace vorkal {

void LogRunEvent(const TInstallState& state, const std::string& event) {
    if (state.Log != nullptr) {
        state.Log->Write(event);
    }
}

std::string WindowsErrorText(Platform& platform, uint32_t error) {
    std::string text = "error " + std::to_string(error);
    const std::string message = platform.SystemMessage(error);
    return message.empty() ? text : text + ": " + message;
}

std::string ResultCodeText(Platform& platform, uint32_t result) {
    char code[16];
    // Zero-padded to eight digits, so result 5 reads 0x00000005; with the closing null that takes
    // 11 of the 16 bytes.
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    const std::string message = platform.SystemMessage(result);
    return message.empty() ? std::string("result ") + code
                           : std::string("result ") + code + ": " + message;
}

void NoteFailure(TInstallState& state, const std::string& logEvent, const char* pattern,
                 const std::string& subject, const std::string& reason) {
    LogRunEvent(state, logEvent);
    state.Failures.push_back(NoticeText(pattern, subject, reason));
}

std::string OutcomeText(const TInstallState& state) {
    // A failure outranks a pending restart: with both present, the text lists the failures and
    // leaves the restart out.
    if (!state.Failures.empty()) {
        std::string text = text::kInstallIncomplete;
        for (const std::string& failure : state.Failures) {
            text += "\n" + failure;
        }
        return text + "\n" + text::kRunSetupAgain;
    }
    return state.RestartNeeded ? text::kRestartNeeded : std::string();
}

unsigned OutcomeCode(const TInstallState& state) {
    if (!state.Failures.empty()) {
        return kExitFailed;
    }
    return state.RestartNeeded ? kExitRestartNeeded : kExitInstalled;
}

} // namespace vorkal
