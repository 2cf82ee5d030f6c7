#include "ui/Unit1.h"

#include "assets/resource.h"
#include "engine/core/InstallState.h"
#include "engine/core/Texts.h"
#include "engine/start/InstalledCheck.h"
#include "ui/RunRequest.h"
#include "ui/Unit3.h"
#include "ui/Unit5.h"
#include "ui/kit/Application.h"
#include "ui/logic/Geometry.h"
#include "ui/logic/screen/KeyCommands.h"

namespace vorkal::ui {

TForm1 Form1;

void TForm1::Create() {
    CreateForm(text::kWelcomeCaption);
    // The 475-pixel picture in the middle of the 792-pixel-wide screen.
    Image1 = AddControl<PictureControl>(IDR_WELCOME, geometry::welcome::client, true);
    App.Guarded([this] { FormCreate(); });
}

void TForm1::FormCreate() {
    CheckInstalledProduct(App.GetPlatform(), Request.log, reinterpret_cast<uintptr_t>(Handle()));
}

void TForm1::NextClick() {
    Form3.Show();
    Hide();
}

void TForm1::cancelClick() {
    Form5.ShowModal(*this);
}

void TForm1::HotSpotClick(HotSpotId id) {
    if (id == HotSpotId::WelcomeNext) {
        NextClick();
    } else if (id == HotSpotId::WelcomeCancel) {
        cancelClick();
    }
}

void TForm1::FormKeyPress(int key) {
    switch (CommandForKey(KeyScreen::Welcome, key)) {
    case KeyCommand::Next:
        NextClick();
        break;
    case KeyCommand::ConfirmQuit:
        Form5.ShowModal(*this);
        break;
    default:
        break;
    }
}

// Yes ends the program; after No the welcome screen stays, like every screen after No.
void TForm1::FormClose() {
    Form5.ShowModal(*this);
}

} // namespace vorkal::ui
