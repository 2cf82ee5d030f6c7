// The quit confirmation, run modally over the welcome or the destination screen: Yes ends the
// program at once, No returns to the screen that opened it.
#pragma once

#include "ui/kit/SkinnedForm.h"

namespace vorkal::ui {

class TForm5 : public SkinnedForm {
  public:
    TForm5() : SkinnedForm(ScreenId::Quit, L"VorkalindexQuit") {}
    void Create();

    PictureControl* Image1 = nullptr;              // the confirmation picture
    HotSpotField Ok{*this, HotSpotId::QuitYes};    // Yes: ends the program
    HotSpotField Label1{*this, HotSpotId::QuitNo}; // No: back to the screen that opened it

    void OkClick();
    void Label1Click();

  protected:
    void HotSpotClick(HotSpotId id) override;
    void FormKeyPress(int key) override;
    void FormClose() override;
};

extern TForm5 Form5;

} // namespace vorkal::ui
