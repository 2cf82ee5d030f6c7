// The welcome screen: the main window, with the legal notice. Creating it checks for an
// installed product, which may launch it and end the program before anything is shown.
#pragma once

#include "ui/kit/SkinnedForm.h"

namespace vorkal::ui {

class TForm1 : public SkinnedForm {
  public:
    TForm1() : SkinnedForm(ScreenId::Welcome, L"VorkalindexWelcome") {}
    void Create();

    PictureControl* Image1 = nullptr;                     // the welcome picture, centred
    HotSpotField Next{*this, HotSpotId::WelcomeNext};     // Next step: to the destination screen
    HotSpotField cancel{*this, HotSpotId::WelcomeCancel}; // the close button: quit confirmation

    void FormCreate();
    void NextClick();
    void cancelClick();

  protected:
    void HotSpotClick(HotSpotId id) override;
    void FormKeyPress(int key) override;
    void FormClose() override;
};

extern TForm1 Form1;

} // namespace vorkal::ui
