#include "ui/Unit3.h"

#include "assets/resource.h"
#include "engine/core/InstallError.h"
#include "engine/core/RunInstall.h"
#include "engine/core/RunOutcome.h"
#include "engine/core/Texts.h"
#include "engine/medium/MissingMedium.h"
#include "engine/start/StartUp.h"
#include "engine/start/Unattended.h"
#include "ui/RunRequest.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/kit/Accessible.h"
#include "ui/kit/Application.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/logic/Geometry.h"
#include "ui/logic/destination/DestinationPath.h"
#include "ui/logic/screen/KeyCommands.h"

namespace vorkal::ui {

TInstallState InstallState;
TForm3 Form3;

namespace {

const LabelStyle kBoxText = {kTahomaBold13};
const LabelStyle kSmallText = {kTahoma11};

// Events are looked for between files and between the blocks of a file at most this often:
// under Wine a look costs more than copying a small file, and a key still answers within a
// tenth of a second.
const DWORD kEventLookMs = 50;

} // namespace

void TForm3::Create() {
    namespace place = geometry::destination;
    CreateForm(text::kDestinationCaption);
    ImageToz = AddControl<PictureControl>(IDR_FINISHED, place::ImageToz, false);
    Image1 = AddControl<PictureControl>(IDR_DESTINATION, place::picture, false);
    path = AddControl<LabelControl>(place::path, kBoxText, "");
    Gauge1 = AddControl<GaugeControl>(place::Gauge1, RGB(64, 0, 0), kTahoma13);
    Group = AddControl<LabelControl>(place::Group, kBoxText, "");
    wait = AddControl<LabelControl>(place::wait, kSmallText, text::kWait);
    FileNameLabel = AddControl<LabelControl>(place::FileNameLabel, kSmallText, "");
    SetMode(DestinationMode::Destination);
    App.Guarded([this] { FormCreate(); });
}

void TForm3::PrepareStart() {
    Platform& platform = App.GetPlatform();
    InitInstallState(InstallState, platform);
    // A folder /dir= names is where the destination screen starts, held to the folder
    // chooser's rules like one chosen there; one the chooser would refuse ends the start.
    const char* notice = nullptr;
    const std::optional<std::string> preset = PresetDestination(
        Request.line, InitialDestination(platform.WindowsDirectory(), InstallState.FolderName),
        notice);
    if (!preset) {
        ShowMessageBox(nullptr, MessageKind::Warning, notice);
        EndAfterNotice(notice);
        platform.EndProcess(0);
    }
    presetDestination_ = *preset;
    switch (PrepareWizardStart(InstallState, platform)) {
    case WizardStart::Run:
        break;
    case WizardStart::MediumMissing: {
        const char* notice = MissingMediumNotice(platform);
        ShowMessageBox(nullptr, MessageKind::Warning, notice);
        EndAfterNotice(notice);
        platform.EndProcess(0);
        break;
    }
    case WizardStart::RightsRefused:
        ShowMessageBox(nullptr, MessageKind::Warning, text::kRightsNeeded);
        EndAfterNotice(text::kRightsNeeded);
        platform.EndProcess(0);
        break;
    case WizardStart::ConsentRefused:
        // The person said No to Windows' own question: a cancel, not a lack of rights.
        ShowMessageBox(nullptr, MessageKind::Warning, text::kRightsNeeded);
        Request.log.Notice(text::kRightsNeeded, " (the consent prompt was answered No)");
        platform.EndProcess(Request.line.any ? kExitCancelled : kExitInstalled);
        break;
    case WizardStart::Relaunched:
        // Without switches the first copy ends as soon as the elevated copy has taken what it
        // takes from it, with 0 as it always did; with them its caller waits for the real
        // result.
        platform.EndProcess(Request.line.any ? platform.WaitForRelaunched() : 0);
    }
}

void TForm3::FormCreate() {
    path->SetText(presetDestination_);
    Group->SetText(InstallState.GroupName);
}

void TForm3::changeClick() {
    // A passive run asks nothing: its destination was given before it started.
    if (Request.line.mode == RunMode::Passive) {
        return;
    }
    std::string parent = ParentOfDestination(path->Text(), InstallState.FolderName);
    if (!App.GetPlatform().DirectoryExists(parent)) {
        parent = kFallbackParent;
    }
    Form4.ListDrives();
    Form4.SetDirectory(parent);
    Form4.ShowModal(*this);
}

void TForm3::NextClick() {
    // One run at a time: Next and Enter during a run do nothing.
    if (InstallState.Running) {
        return;
    }
    try {
        RunInstall(InstallState, App.GetPlatform(), path->Text(), *this);
    } catch (const std::exception& error) {
        // The screen stays as the run left it, showing the file it stopped at.
        if (const std::optional<ProgressFrame> frame = pacing_.Flush(GetTickCount())) {
            DrawProgress(*frame);
        }
        Request.failed = true;
        Request.log.Notice(error.what(), ErrorNumberDetail(error));
        throw;
    }
}

void TForm3::cancelClick() {
    // Until the run hides it, the button is still there; it does nothing during a run.
    if (InstallState.Running) {
        return;
    }
    Form1.Show();
    Hide();
}

void TForm3::Label1Click() {
    Form5.ShowModal(*this);
}

void TForm3::OkExitClick() {
    EndFinished();
}

void TForm3::HotSpotClick(HotSpotId id) {
    switch (id) {
    case HotSpotId::DestinationCancel:
        cancelClick();
        break;
    case HotSpotId::DestinationNext:
        NextClick();
        break;
    case HotSpotId::DestinationChange:
        changeClick();
        break;
    case HotSpotId::DestinationOkExit:
        OkExitClick();
        break;
    case HotSpotId::DestinationClose:
        Label1Click();
        break;
    default:
        break;
    }
}

KeyScreen TForm3::CurrentKeyScreen() const {
    if (mode_ == DestinationMode::Finished) {
        return KeyScreen::Finished;
    }
    if (InstallState.Running) {
        return KeyScreen::Installing;
    }
    return mode_ == DestinationMode::Installing ? KeyScreen::Stopped : KeyScreen::Destination;
}

void TForm3::FormKeyPress(int key) {
    switch (CommandForKey(CurrentKeyScreen(), key)) {
    case KeyCommand::Next:
        NextClick();
        break;
    case KeyCommand::Previous:
        cancelClick();
        break;
    case KeyCommand::ConfirmQuit:
        Form5.ShowModal(*this);
        break;
    case KeyCommand::EndProgram:
        EndFinished();
        break;
    default:
        break;
    }
}

bool TForm3::FormKeyDown(int virtualKey) {
    if (CommandForKeyDown(CurrentKeyScreen(), virtualKey) == KeyCommand::Change) {
        changeClick();
        return true;
    }
    return false;
}

// After No the screen stays as it was.
void TForm3::FormClose() {
    Form5.ShowModal(*this);
}

void TForm3::PumpEvents() {
    const DWORD now = GetTickCount();
    if (now - lastEventLook_ < kEventLookMs) {
        return;
    }
    lastEventLook_ = now;
    App.ProcessMessages();
}

void TForm3::ShowNotice(const std::string& text, NoticeKind kind) {
    ShowMessageBox(Handle(),
                   kind == NoticeKind::Warning ? MessageKind::Warning : MessageKind::Information,
                   text);
    EndAfterNotice(text);
}

// What failed, or that Windows must restart, before the finished screen.
void TForm3::ShowOutcome(const std::string& text) {
    const bool failed = !InstallState.Failures.empty();
    Request.log.Write(
        std::string(failed ? "notice install-incomplete: " : "notice restart-needed: ") + text);
    ShowMessageBox(Handle(), failed ? MessageKind::Warning : MessageKind::Information, text);
}

void TForm3::SetMode(DestinationMode mode) {
    mode_ = mode;
    const DestinationControls shown = ControlsOf(mode, windowsMajor_);
    Image1->SetVisible(shown.destinationPicture);
    ImageToz->SetVisible(shown.finishedPicture);
    path->SetVisible(shown.path);
    Group->SetVisible(shown.group);
    wait->SetVisible(shown.wait);
    Gauge1->SetVisible(shown.gauge);
    FileNameLabel->SetVisible(shown.fileName);
    Next.SetVisible(shown.next);
    cancel.SetVisible(shown.previous);
    OkExit.SetVisible(shown.finish);
}

void TForm3::HideNavigation() {
    SetMode(DestinationMode::Installing);
}

void TForm3::ShowProgress(int32_t maximum) {
    SetMode(DestinationMode::Installing);
    Gauge1->SetMaximum(maximum);
    pacing_.Start(maximum);
}

void TForm3::UpdateProgress(int32_t position, const std::string& caption) {
    if (const std::optional<ProgressFrame> frame =
            pacing_.Update(position, caption, GetTickCount())) {
        DrawProgress(*frame);
    }
}

void TForm3::DrawProgress(const ProgressFrame& frame) {
    Gauge1->SetPosition(frame.position);
    FileNameLabel->SetText(frame.caption);
    if (frame.paintNow) {
        // Wine puts what a window painted on the display when its thread next looks at the
        // queue, which this peek does without taking anything from it.
        UpdateWindow(Handle());
        MSG none;
        PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE);
    }
}

void TForm3::ShowFinished(uint8_t windowsMajor) {
    Request.outcome = OutcomeCode(InstallState);
    windowsMajor_ = windowsMajor;
    ImageToz->SetPlace(Image1->Place());
    SetMode(DestinationMode::Finished);
    Form5.InstallFinished();
    // A reader says the screen's new name and what its picture now tells.
    AnnounceScreenChange(*this);
    AnnounceFocus(*this);
}

} // namespace vorkal::ui
