// The person who started the program, as the copy started for rights takes them from the first
// copy: their own shell folders, and writes made with their rights.
#include <stdexcept>

#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

struct FakeWindows::PersonScene {
    std::string account; // "" until the scene names the person
    std::string desktop;
    std::string startMenu;
    uint32_t refusal = 0;
    std::string acting; // the account whose rights the program has now; "" for its own
};

namespace {

class FakePerson : public PlatformPerson {
  public:
    FakePerson(FakeWindows& windows, std::shared_ptr<FakeWindows::PersonScene> scene)
        : windows_(windows), scene_(std::move(scene)) {}
    std::string ShellFolderPath(ShellFolder folder) override {
        switch (folder) {
        case ShellFolder::Desktop:
            return scene_->desktop;
        case ShellFolder::StartMenu:
            return scene_->startMenu;
        default:
            return std::string(); // every user's folders are no person's own
        }
    }
    uint32_t ActAsPerson(const std::function<void()>& work) override {
        return windows_.ActAs(scene_->account, work);
    }

  private:
    FakeWindows& windows_;
    std::shared_ptr<FakeWindows::PersonScene> scene_;
};

} // namespace

void FakeWindows::SetStartingPerson(const std::string& account, const std::string& desktop,
                                    const std::string& startMenu) {
    if (!person_) {
        person_ = std::make_shared<PersonScene>();
    }
    person_->account = account;
    person_->desktop = desktop;
    person_->startMenu = startMenu;
}

void FakeWindows::RefuseStartingPerson(uint32_t error) {
    if (!person_) {
        person_ = std::make_shared<PersonScene>();
    }
    person_->refusal = error;
}

std::string FakeWindows::ActingAccount() const {
    return person_ ? person_->acting : std::string();
}

std::string FakeWindows::Owner(const std::string& path) {
    return Required(FindPath(path), path)->owner;
}

// Only a copy started for rights, while the copy that started it waits, has a person to take;
// the account of a process that is not the program's first copy is never taken.
std::unique_ptr<PlatformPerson> FakeWindows::TakeStartingPerson(uint32_t& error) {
    if (parentProcess_ == 0 || !person_ || person_->account.empty()) {
        error = kErrorAccessDenied;
        return nullptr;
    }
    if (person_->refusal != 0) {
        error = person_->refusal;
        return nullptr;
    }
    error = 0;
    return std::make_unique<FakePerson>(*this, person_);
}

// The thread's rights are the person's until the work ends, however it ends.
uint32_t FakeWindows::ActAs(const std::string& account, const std::function<void()>& work) {
    if (!person_->acting.empty()) {
        throw std::logic_error("fake: already acting as " + person_->acting);
    }
    struct Revert {
        PersonScene& scene;
        ~Revert() { scene.acting.clear(); }
    } revert{*person_};
    person_->acting = account;
    work();
    return 0;
}

} // namespace vorkal
