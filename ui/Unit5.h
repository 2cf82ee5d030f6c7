// The quit confirmation, run modally over the welcome or the destination screen: Yes ends the
// program at once, No returns to the screen that opened it. Once the installation is whole it
// asks its question alone, without saying that the installation will be incomplete.
#pragma once

#include "ui/kit/SkinnedForm.h"

namespace vorkal::ui {

class TForm5 : public SkinnedForm {
  public:
    TForm5() : SkinnedForm(ScreenId::Quit, L"VorkalindexQuit") {}
    void Create();

    PictureControl* Image1 = nullptr;              // the confirmation picture
    PictureControl* ImageFinished = nullptr;       // the same, without what quitting costs
    HotSpotField Ok{*this, HotSpotId::QuitYes};    // Yes: ends the program
    HotSpotField Label1{*this, HotSpotId::QuitNo}; // No: back to the screen that opened it

    void OkClick();
    void Label1Click();
    // The installation is whole: from now on the question stands alone.
    void InstallFinished();
    std::string Description() const override;

  protected:
    void HotSpotClick(HotSpotId id) override;
    void FormKeyPress(int key) override;
    void FormClose() override;

  private:
    bool installFinished_ = false;
};

extern TForm5 Form5;

} // namespace vorkal::ui
