/*
 * Builds the quit question from two pictures laid in the same place and routes a click or a key to
 * one of two ends: EndByUser, or CloseModal. Create must run before InstallFinished, which uses
 * both picture pointers. From then on installFinished_ also selects the spoken description.
 */
#include "ui/Unit5.h"

#include "assets/resource.h"
#include "engine/core/Texts.h"
#include "ui/RunRequest.h"
#include "ui/kit/Application.h"
#include "ui/logic/Geometry.h"
#include "ui/logic/screen/AccessibleNames.h"
#include "ui/logic/screen/KeyCommands.h"

namespace vorkal::ui {

TForm5 Form5;

void TForm5::Create() {
    CreateForm(text::kQuitCaption);
    Image1 = AddControl<PictureControl>(IDR_QUIT, geometry::quit::picture, true);
    ImageFinished =
        AddControl<PictureControl>(IDR_QUIT_FINISHED, geometry::quit::picture, true, false);
}

// Hides one picture before showing the other, and sets the flag so that Description matches what
// is drawn.
void TForm5::InstallFinished() {
    installFinished_ = true;
    Image1->SetVisible(false);
    ImageFinished->SetVisible(true);
}

std::string TForm5::Description() const {
    return QuitDescription(installFinished_);
}

void TForm5::OkClick() {
    EndByUser();
}

void TForm5::Label1Click() {
    CloseModal();
}

void TForm5::HotSpotClick(HotSpotId id) {
    if (id == HotSpotId::QuitYes) {
        OkClick();
    } else if (id == HotSpotId::QuitNo) {
        Label1Click();
    }
}

void TForm5::FormKeyPress(int key) {
    switch (CommandForKey(KeyScreen::Quit, key)) {
    case KeyCommand::EndProgram:
        EndByUser();
        break;
    case KeyCommand::Close:
        CloseModal();
        break;
    default:
        break;
    }
}

// A close request ends the modal run like No.
void TForm5::FormClose() {
    CloseModal();
}

} // namespace vorkal::ui
