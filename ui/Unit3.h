// The destination and progress screen: shows and changes the destination folder, runs the
// installation while showing its progress, and turns into the finished screen at the end.
#pragma once

#include "engine/core/InstallState.h"
#include "ui/kit/SkinnedForm.h"
#include "ui/logic/destination/DestinationMode.h"
#include "ui/logic/progress/ProgressPacing.h"
#include "ui/logic/screen/KeyCommands.h"

namespace vorkal::ui {

// The installation's state, for the whole life of the program.
extern TInstallState InstallState;

class TForm3 : public SkinnedForm, public InstallProgress {
  public:
    TForm3() : SkinnedForm(ScreenId::Destination, L"VorkalindexDestination") {}
    // Settles the start: where the medium is, and whether this process may install or must
    // start again with more rights (it ends then). Runs before the first screen shows, without
    // this screen's window, which Create makes afterwards.
    void PrepareStart();
    void Create();

    PictureControl* ImageToz = nullptr;                       // the finished picture
    PictureControl* Image1 = nullptr;                         // the destination picture
    HotSpotField cancel{*this, HotSpotId::DestinationCancel}; // Previous step: to the welcome
    HotSpotField Next{*this, HotSpotId::DestinationNext};     // Next step: starts the run
    LabelControl* path = nullptr;                             // the destination folder
    HotSpotField change{*this, HotSpotId::DestinationChange}; // "...": the folder chooser
    GaugeControl* Gauge1 = nullptr;                           // the progress of the copy
    LabelControl* Group = nullptr;                            // the program group's name
    LabelControl* wait = nullptr;                             // the please-wait caption
    HotSpotField OkExit{*this, HotSpotId::DestinationOkExit}; // Finish: ends the program
    LabelControl* FileNameLabel = nullptr;                    // the file being copied
    HotSpotField Label1{*this, HotSpotId::DestinationClose};  // the close button: quit dialog

    void FormCreate();
    void changeClick();
    void NextClick();
    void cancelClick();
    void Label1Click();
    void OkExitClick();

    // InstallProgress: how the run drives this screen.
    void PumpEvents() override;
    void ShowNotice(const std::string& text, NoticeKind kind) override;
    void HideNavigation() override;
    void ShowProgress(int32_t maximum) override;
    void UpdateProgress(int32_t position, const std::string& caption) override;
    void ShowFinished(uint8_t windowsMajor) override;
    void ShowOutcome(const std::string& text) override;

  protected:
    void HotSpotClick(HotSpotId id) override;
    void FormKeyPress(int key) override;
    bool FormKeyDown(int virtualKey) override;
    void FormClose() override;

  private:
    // Shows the mode's controls and hides the others.
    void SetMode(DestinationMode mode);
    void DrawProgress(const ProgressFrame& frame);
    KeyScreen CurrentKeyScreen() const;

    DestinationMode mode_ = DestinationMode::Destination;
    uint8_t windowsMajor_ = 0;
    std::string presetDestination_; // where the destination screen starts

    ProgressPacing pacing_;
    DWORD lastEventLook_ = 0;
};

extern TForm3 Form3;

} // namespace vorkal::ui
