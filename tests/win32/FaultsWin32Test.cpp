// Whole runs on the real system that a real fault interrupts: a drive that fills up, a drive too
// small from the start, a medium taken out or damaged, files another program holds, a registry
// that refuses writes, a user who quits. After each, every file the run placed is whole and none
// is left half written; where the fault can be lifted, a later run completes.
//
// Two drives come from tests/win32/run-under-wine.sh, which mounts them where the machine allows:
// VORKAL_SMALL_DRIVE, a file system of 2 MiB that fills up and whose medium can be taken out and
// put in again through requests in the folder VORKAL_DRIVE_CONTROL; VORKAL_DAMAGED_DRIVE, a
// read-only disc image whose CAB\docs\big.bin has a damaged block in its middle. A test that
// needs a missing drive is skipped with the reason the script gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/copy/PlaceFile.h"
#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/Paths.h"
#include "engine/core/RunInstall.h"
#include "engine/core/Texts.h"
#include "tests/engine/FaultProduct.h"
#include "tests/engine/RecordingProgress.h"
#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

#include <sddl.h> // after the Windows headers it builds on

namespace vorkal {
namespace {

using Names = std::vector<std::string>;
using test::Bytes;
using test::KeyExists;
using test::kProduct;
using test::kProductBytes;
using test::ProductFile;
using test::RegistryText;
using test::SystemText;
using test::TreeOf;
using Content = std::function<std::string(const std::string&)>;

const char* const kFinished = "<finished>";

Names ProductFiles() {
    Names files;
    for (const ProductFile& file : kProduct)
        files.push_back(file.path);
    return files;
}

std::string ProductContent(const std::string& path) {
    for (size_t i = 0; i < std::size(kProduct); ++i)
        if (path == kProduct[i].path)
            return test::Content(i);
    ADD_FAILURE() << "not a product file: " << path;
    return std::string();
}

std::string Environment(const std::string& name) {
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(ToUtf16(name).c_str(), value, 1024);
    return length > 0 && length < 1024 ? ToUtf8(std::wstring(value, length)) : std::string();
}

// The drive ("X:") the test script prepared under this name; "" with the reason in why.
std::string FaultDrive(const std::string& variable, std::string& why) {
    const std::string drive = Environment(variable);
    if (drive.empty()) {
        why = Environment(variable + "_MISSING");
        if (why.empty())
            why = variable + " is not set; tests/win32/run-under-wine.sh prepares the drive";
    }
    return drive;
}

bool Exists(const std::string& path) {
    return GetFileAttributesW(FileSystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The file's size as its folder lists it; -1 when it is not there.
int64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(FileSystemPath(path).c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) |
                                data.nFileSizeLow);
}

// The names of the entries a search pattern finds.
Names Matching(const std::string& pattern) {
    Names names;
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(FileSystemPath(pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(ToUtf8(data.cFileName));
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// Deletes everything below folder, keeping the folder.
void EmptyFolder(const std::string& folder) {
    Names entries = TreeOf(folder);
    std::reverse(entries.begin(), entries.end()); // contents before their folders
    for (const std::string& entry : entries) {
        const std::string path = folder + "\\" + entry;
        SetFileAttributesW(FileSystemPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        if (entry.back() == '\\')
            RemoveDirectoryW(FileSystemPath(path.substr(0, path.size() - 1)).c_str());
        else
            DeleteFileW(FileSystemPath(path).c_str());
    }
}

// True when the file holds exactly these bytes; says how it differs otherwise.
::testing::AssertionResult Whole(const std::string& path, const std::string& expected) {
    if (!Exists(path))
        return ::testing::AssertionFailure() << path << " is missing";
    const std::string actual = test::ReadBytes(path);
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const size_t first = static_cast<size_t>(
        std::mismatch(actual.begin(), actual.begin() + std::min(actual.size(), expected.size()),
                      expected.begin())
            .first -
        actual.begin());
    return ::testing::AssertionFailure()
           << path << " holds " << actual.size() << " bytes, " << expected.size()
           << " expected; first difference at " << first;
}

// How many bytes of a file read before a read fails, with the system's error for that read
// (0 when the file reads to its end).
size_t ReadableBytes(const std::string& path, DWORD& error) {
    error = 0;
    const HANDLE file = CreateFileW(FileSystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return 0;
    }
    std::vector<char> buffer(61440);
    size_t readable = 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
            error = GetLastError();
            break;
        }
        if (read == 0)
            break;
        readable += read;
    }
    CloseHandle(file);
    return readable;
}

// The product files a run reached, in its order, from the captions it showed.
Names FilesDue(const Names& calls) {
    const std::string prefix = std::string(text::kFileCaption) + text::kSourceDir + "\\";
    Names files;
    for (const std::string& call : calls) {
        if (call.rfind("UpdateProgress ", 0) != 0)
            continue;
        const std::string caption = call.substr(call.find(' ', 15) + 1);
        EXPECT_EQ(caption.rfind(prefix, 0), 0u) << caption;
        files.push_back(caption.substr(prefix.size()));
    }
    return files;
}

// What a run stopped while `stopped` was due leaves at destination: the product's folder and
// every file due before `stopped`, each whole, and nothing else, so nothing half written.
void ExpectWholeBefore(const std::string& destination, const Names& due, const std::string& stopped,
                       const Content& content) {
    const auto at = std::find(due.begin(), due.end(), stopped);
    ASSERT_NE(at, due.end()) << stopped << " was never due";
    EXPECT_EQ(at + 1, due.end()) << "the run went on after " << stopped;
    Names expected{"docs\\"};
    for (auto file = due.begin(); file != at; ++file) {
        expected.push_back(*file);
        EXPECT_TRUE(Whole(destination + "\\" + *file, content(*file)));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeOf(destination), expected);
}

// The whole product at destination, and nothing else.
void ExpectComplete(const std::string& destination, const Content& content) {
    Names expected = ProductFiles();
    expected.push_back("docs\\");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeOf(destination), expected);
    for (const std::string& file : ProductFiles())
        EXPECT_TRUE(Whole(destination + "\\" + file, content(file)));
}

Names Lines(const std::string& bytes) {
    Names lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

// A program of this build, started with arguments; ended by its handle should it outlive the
// test.
class Child {
  public:
    Child(const std::string& program, const Names& arguments) {
        std::wstring line = L"\"" + ToUtf16(test::FixturePath(program)) + L"\"";
        for (const std::string& argument : arguments)
            line += L" \"" + ToUtf16(argument) + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        started_ = CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &info_) != FALSE;
        EXPECT_TRUE(started_) << program << ": error " << GetLastError();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (!started_)
            return;
        if (!Ended())
            TerminateProcess(info_.hProcess, 99);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }

    bool Ended() const {
        return !started_ || WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
    }
    // Ends the program at once, as a crash or the task manager ends it, and waits for its end.
    void Kill() {
        if (Ended())
            return;
        TerminateProcess(info_.hProcess, 99);
        WaitForSingleObject(info_.hProcess, 60000);
    }
    // The exit code, or STILL_ACTIVE when the program has not ended within a minute.
    DWORD Wait() {
        DWORD code = STILL_ACTIVE;
        if (started_ && WaitForSingleObject(info_.hProcess, 60000) == WAIT_OBJECT_0)
            GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

  private:
    bool started_ = false;
    PROCESS_INFORMATION info_ = {};
};

// A file that another program holds, "open" without sharing or "load"ed as a library, until
// Release or the end of the scope.
class HeldByAnotherProgram {
  public:
    HeldByAnotherProgram(const char* mode, const std::string& file, const std::string& ready)
        : ready_(ready), holder_("holdfile.exe", {mode, file, ready}) {
        test::WaitFor([&] { return Exists(ready_) || holder_.Ended(); }, 30000);
        held_ = Exists(ready_);
        EXPECT_TRUE(held_) << "another program could not " << mode << " " << file;
    }
    HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
    HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;
    ~HeldByAnotherProgram() { Release(); }

    bool Held() const { return held_; }
    void Release() {
        if (!held_)
            return;
        held_ = false;
        DeleteFileW(ToUtf16(ready_).c_str());
        EXPECT_EQ(holder_.Wait(), 0u);
    }

  private:
    std::string ready_;
    Child holder_;
    bool held_ = false;
};

// The small drive, emptied before and after the test. Its medium can be taken out and a fresh,
// empty one put in; one left out at the end is put back.
class SmallDrive {
  public:
    SmallDrive(const std::string& root, const std::string& control)
        : root_(root), control_(control) {
        EmptyFolder(root_);
    }
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;
    ~SmallDrive() {
        if (out_)
            TakeIn();
        EmptyFolder(root_);
    }

    const std::string& Root() const { return root_; }

    // "" when done, otherwise what went wrong.
    std::string TakeOut() {
        const std::string result = Request("eject");
        out_ = result.empty();
        return result;
    }
    std::string TakeIn() {
        const std::string result = Request("insert");
        out_ = out_ && !result.empty();
        return result;
    }

  private:
    // The test script serves a request named after its action and answers in <action>.done.
    std::string Request(const std::string& action) {
        const std::string request = control_ + "\\" + action;
        const std::string answer = request + ".done";
        test::WriteBytes(request, "");
        if (!test::WaitFor([&] { return Exists(answer); }, 20000))
            return "no answer to the request " + action;
        const std::string result = test::ReadBytes(answer);
        DeleteFileW(ToUtf16(answer).c_str());
        return result;
    }

    std::string root_;
    std::string control_;
    bool out_ = false;
};

// The ending of the process made visible to the test: a run inside the test's own process must
// not end it. Everything else is the real system.
struct ProcessEnded {
    unsigned code;
};

class ContainedPlatform : public Win32Platform {
  public:
    [[noreturn]] void EndProcess(unsigned code) override { throw ProcessEnded{code}; }
};

// A key of HKEY_LOCAL_MACHINE whose access list refuses to set values and to make sub-keys, as
// the machine's keys refuse a user without administrator rights. Wine checks key access lists
// as Windows does, also when it runs as the Unix superuser, so the refusal is the system's own.
// The key's old list is put back at the end; a key made for the purpose is deleted.
class RefusingKey {
  public:
    explicit RefusingKey(const std::string& path) : path_(ToUtf16(path)) {
        HKEY key;
        DWORD disposition = 0;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0,
                            READ_CONTROL | WRITE_DAC, nullptr, &key,
                            &disposition) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot open " << path;
            return;
        }
        created_ = disposition == REG_CREATED_NEW_KEY;
        DWORD size = 0;
        RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
        saved_.resize(size);
        EXPECT_EQ(RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, saved_.data(), &size),
                  ERROR_SUCCESS);
        PSECURITY_DESCRIPTOR refusing = nullptr;
        // Everyone: denied KEY_SET_VALUE and KEY_CREATE_SUB_KEY, allowed everything else.
        EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:(D;;0x0006;;;WD)(A;;KA;;;WD)", SDDL_REVISION_1, &refusing, nullptr));
        refusing_ = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, refusing) == ERROR_SUCCESS;
        EXPECT_TRUE(refusing_) << path;
        LocalFree(refusing);
        RegCloseKey(key);
    }
    RefusingKey(const RefusingKey&) = delete;
    RefusingKey& operator=(const RefusingKey&) = delete;
    ~RefusingKey() {
        HKEY key;
        if (refusing_ &&
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, path_.c_str(), 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
            EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, saved_.data()),
                      ERROR_SUCCESS);
            RegCloseKey(key);
        }
        if (created_)
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, path_.c_str());
    }

  private:
    std::wstring path_;
    std::vector<BYTE> saved_;
    bool created_ = false;
    bool refusing_ = false;
};

// A drive letter that names no drive.
std::string UnusedDrive() {
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'P'; letter <= 'W'; ++letter)
        if (!(drives & (1u << (letter - 'A'))))
            return std::string(1, letter) + ":";
    return "";
}

// Runs on the real system that write outside the scratch folder: the product's uninstall entry,
// the user's links, the system and fonts folders and the font tables. The fixture refuses to
// run where the product is installed, and removes what the runs made.
class Win32Faults : public ::testing::Test {
  protected:
    static constexpr const char* kFontFile = "VorkalindexTest.ttf";
    static constexpr const char* kFontName = "Vorkalindex Test Font";

    void SetUp() override {
        systemFolder_ = platform_.WindowsDirectory() + "\\System32\\";
        fontsFolder_ = platform_.WindowsDirectory() + "\\Fonts\\";
        uninstallKey_ = std::string(text::kUninstallKey) + text::kProgramName;
        if (KeyExists(HKEY_LOCAL_MACHINE, uninstallKey_))
            GTEST_SKIP() << "the product is installed on this machine";
        if (Exists(fontsFolder_ + kFontFile))
            GTEST_SKIP() << "a test font is left in the fonts folder";
        fontTableMade_ = !KeyExists(HKEY_LOCAL_MACHINE, text::kFontsKey9x);
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        comReady_ = true;
        previous_ = platform_.CurrentDirectory();
        medium_ = scratch_ / "medium";
        test::MakeFolder(medium_);
    }

    void TearDown() override {
        if (!comReady_)
            return;
        platform_.SetCurrentDirectory(previous_);
        RemoveWhatRunsMade();
        CoUninitialize();
    }

    void RemoveWhatRunsMade() {
        test::RemoveProductLinks(platform_);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, ToUtf16(uninstallKey_).c_str());
        for (const std::string& name : systemFiles_)
            test::RemoveFile(systemFolder_ + name);
        test::RemoveFile(fontsFolder_ + kFontFile);
        for (const char* table : {text::kFontsKey9x, text::kFontsKeyNt})
            for (const char* name : {kFontName, kFontFile})
                RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, ToUtf16(table).c_str(),
                                   ToUtf16(name).c_str());
        if (fontTableMade_)
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, ToUtf16(text::kFontsKey9x).c_str());
    }

    // The product of kProduct in root\CAB, as a medium whose setup folder is root.
    static void WriteMedium(const std::string& root) {
        test::MakeFolder(root + "\\CAB");
        test::MakeFolder(root + "\\CAB\\docs");
        for (const std::string& file : ProductFiles())
            test::WriteBytes(root + "\\CAB\\" + file, ProductContent(file));
    }

    // The wizard started from the medium's setup folder.
    void StartIn(const std::string& setupFolder) {
        ASSERT_TRUE(platform_.SetCurrentDirectory(setupFolder)) << setupFolder;
        state_ = TInstallState();
        InitInstallState(state_, platform_);
    }

    // One run, as Next or a later Enter on the destination screen starts it: the error text
    // that left it, or kFinished.
    std::string Run(const std::string& destination) {
        progress_.calls.clear();
        try {
            RunInstall(state_, platform_, destination, progress_);
        } catch (const InstallError& error) {
            return error.what();
        } catch (const ProcessEnded&) {
            return "<process ended>";
        }
        return kFinished;
    }

    // A run in a process of its own, which may end it: the exit code, and the screen's calls in
    // record.
    DWORD RunElsewhere(const std::string& destination, const std::string& record,
                       int quitAtFile = -1) {
        Names arguments{medium_, destination, record};
        if (quitAtFile >= 0)
            arguments.push_back(std::to_string(quitAtFile));
        Child run("installrun.exe", arguments);
        return run.Wait();
    }

    void ExpectNothingRegistered() {
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, uninstallKey_));
        EXPECT_FALSE(Exists(platform_.ShellFolderPath(ShellFolder::Desktop) + "\\" +
                            text::kProductTitle + ".lnk"));
    }

    test::ScratchFolder scratch_;
    std::string medium_;
    std::string previous_;
    std::string systemFolder_;
    std::string fontsFolder_;
    std::string uninstallKey_;
    Names systemFiles_; // names this test puts into the system folder
    bool fontTableMade_ = false;
    bool comReady_ = false;
    ContainedPlatform platform_;
    TInstallState state_;
    RecordingProgress progress_;
};

// The space check counts the product only. While big.bin is due, a file of another program
// fills all but 100000 bytes of the drive, so the copy really runs out of space inside the
// second block of big.bin.
TEST_F(Win32Faults, DriveFillingUpDuringTheCopyLosesNoFileAndALaterRunCompletes) {
    std::string why;
    const std::string root = FaultDrive("VORKAL_SMALL_DRIVE", why);
    if (root.empty())
        GTEST_SKIP() << why;
    SmallDrive drive(root, Environment("VORKAL_DRIVE_CONTROL"));
    const uint8_t number = DriveNumber(root);
    ASSERT_GT(platform_.DiskFree(number), kProductBytes + 200000);
    WriteMedium(medium_);
    StartIn(medium_);
    const std::string destination = root + "\\Vorkalindex";
    const std::string other = root + "\\other.bin";
    int64_t freeAfterOther = -1;
    progress_.onPump = [&] {
        if (state_.SrcPath == "CAB\\docs\\big.bin" && freeAfterOther < 0) {
            test::WriteBytes(
                other, std::string(static_cast<size_t>(platform_.DiskFree(number) - 100000), 'o'));
            freeAfterOther = platform_.DiskFree(number);
        }
    };

    EXPECT_EQ(Run(destination), text::kWriteError);

    ExpectWholeBefore(destination, FilesDue(progress_.calls), "docs\\big.bin", ProductContent);
    // The part of big.bin that was written gave its space back.
    EXPECT_EQ(platform_.DiskFree(number), freeAfterOther);
    ExpectNothingRegistered();

    // The user deletes the other program's file and presses Enter again.
    ASSERT_TRUE(DeleteFileW(ToUtf16(other).c_str()));
    progress_.onPump = nullptr;
    EXPECT_EQ(Run(destination), kFinished);
    ExpectComplete(destination, ProductContent);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, uninstallKey_));
}

// The run shows its notice and ends the process before it writes anything: on a drive with
// less room than the product, and on a drive letter that names no drive. Ending the process is
// real here, so the run goes in a process of its own.
TEST_F(Win32Faults, DriveTooSmallFromTheStartEndsTheProcessBeforeWriting) {
    WriteMedium(medium_);
    Names destinations{UnusedDrive() + "\\Vorkalindex"};
    std::string why;
    const std::string root = FaultDrive("VORKAL_SMALL_DRIVE", why);
    std::unique_ptr<SmallDrive> drive;
    if (root.empty()) {
        std::printf("[ NOT TRIED  ] a drive too small: %s\n", why.c_str());
    } else {
        drive = std::make_unique<SmallDrive>(root, Environment("VORKAL_DRIVE_CONTROL"));
        const int64_t free = platform_.DiskFree(DriveNumber(root));
        test::WriteBytes(root + "\\other.bin",
                         std::string(static_cast<size_t>(free - kProductBytes + 8192), 'o'));
        ASSERT_LT(platform_.DiskFree(DriveNumber(root)), kProductBytes);
        destinations.push_back(root + "\\Vorkalindex");
    }
    for (const std::string& destination : destinations) {
        SCOPED_TRACE(destination);
        const std::string record = scratch_ / "record.txt";

        EXPECT_EQ(RunElsewhere(destination, record), 0u);

        EXPECT_EQ(Lines(test::ReadBytes(record)),
                  (Names{"PumpEvents", std::string("Information: ") + text::kNoFreeSpace}));
        EXPECT_FALSE(Exists(destination));
        ExpectNothingRegistered();
    }
    if (drive) {
        EXPECT_EQ(TreeOf(root), Names{"other.bin"});
    }
}

// The medium is really taken out (its file system unmounted) while the third file is due. Under
// Wine the drive letter then leads to the empty folder the medium was mounted on, so opening a
// file of it fails with "path not found"; Windows would report that the device is not ready.
TEST_F(Win32Faults, MediumTakenOutBetweenFilesLosesNoFileAndALaterRunCompletes) {
    std::string why;
    const std::string root = FaultDrive("VORKAL_SMALL_DRIVE", why);
    if (root.empty())
        GTEST_SKIP() << why;
    SmallDrive drive(root, Environment("VORKAL_DRIVE_CONTROL"));
    WriteMedium(root);
    StartIn(root + "\\");
    const std::string destination = scratch_ / "Vorkalindex";
    int pumps = 0;
    std::string takenOut;
    progress_.onPump = [&] {
        if (++pumps == 3 + 1)
            takenOut = drive.TakeOut();
    };

    const std::string text = Run(destination);

    ASSERT_EQ(takenOut, "");
    const Names due = FilesDue(progress_.calls);
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(text, "Cannot open file \"" + root + "\\CAB\\" + due.back() + "\". " +
                        SystemText(ERROR_PATH_NOT_FOUND));
    ExpectWholeBefore(destination, due, due.back(), ProductContent);
    ExpectNothingRegistered();

    // The user puts the medium back in and presses Enter again.
    ASSERT_EQ(drive.TakeIn(), "");
    WriteMedium(root);
    progress_.onPump = nullptr;
    EXPECT_EQ(Run(destination), kFinished);
    ExpectComplete(destination, ProductContent);
}

// A damaged disc: CAB\docs\big.bin reads whole up to its damaged block, where the system
// reports an input/output error. The read fails for real, in the middle of the file, after the
// first block of the copy has been written.
TEST_F(Win32Faults, DamagedMediumFailingInsideAFileLeavesNoPartialFile) {
    std::string why;
    const std::string root = FaultDrive("VORKAL_DAMAGED_DRIVE", why);
    if (root.empty())
        GTEST_SKIP() << why;
    const std::string damaged = root + "\\CAB\\docs\\big.bin";
    // The damage is real: the system reads the file beyond the first block of the copy, then
    // fails before its end.
    DWORD error = 0;
    const size_t readable = ReadableBytes(damaged, error);
    EXPECT_GT(readable, 61440u);
    EXPECT_LT(readable, 150000u);
    EXPECT_NE(error, 0u);
    std::printf("[ DAMAGED    ] %s reads %s bytes whole, then: %s\n", damaged.c_str(),
                std::to_string(readable).c_str(), SystemText(error).c_str());
    StartIn(root + "\\");
    const std::string destination = scratch_ / "Vorkalindex";

    EXPECT_EQ(Run(destination), text::kReadError);

    ExpectWholeBefore(
        destination, FilesDue(progress_.calls), "docs\\big.bin",
        [&](const std::string& file) { return test::ReadBytes(root + "\\CAB\\" + file); });
    ExpectNothingRegistered();
}

TEST_F(Win32Faults, SourceHeldByAnotherProgramLosesNoFileAndALaterRunCompletes) {
    WriteMedium(medium_);
    const std::string held = medium_ + "\\CAB\\docs\\readme.txt";
    HeldByAnotherProgram holder("open", held, scratch_ / "held.ready");
    ASSERT_TRUE(holder.Held());
    StartIn(medium_);
    const std::string destination = scratch_ / "Vorkalindex";

    EXPECT_EQ(Run(destination),
              "Cannot open file \"" + held + "\". " + SystemText(ERROR_SHARING_VIOLATION));

    ExpectWholeBefore(destination, FilesDue(progress_.calls), "docs\\readme.txt", ProductContent);
    ExpectNothingRegistered();

    // The other program lets go; the user presses Enter again.
    holder.Release();
    EXPECT_EQ(Run(destination), kFinished);
    ExpectComplete(destination, ProductContent);
}

// Two files of the system folder that another program holds: a library it has loaded, and a
// file it keeps open without sharing. Both keep their old version, no temporary copy is left
// beside them, and the run goes on to the end. Once let go, a later run replaces them.
TEST_F(Win32Faults, LockedSystemFilesKeepTheirVersionAndTheRunCompletes) {
    struct SystemFile {
        const char* name;
        const char* hold; // how another program holds it; nullptr: nobody does
        std::string before;
        std::string medium;
    };
    const SystemFile files[] = {
        {"VorkalindexLoaded.dll", "load", test::ReadBytes(test::FixturePath("selfregister.dll")),
         test::ReadBytes(test::FixturePath("noentrypoint.dll"))},
        {"VorkalindexHeld.dll", "open", Bytes(100000, 31), Bytes(100000, 32)},
        {"VorkalindexFresh.dll", nullptr, "", Bytes(100000, 33)},
    };
    for (const SystemFile& file : files)
        if (Exists(systemFolder_ + file.name))
            GTEST_SKIP() << file.name << " is left in the system folder";
    WriteMedium(medium_);
    test::MakeFolder(medium_ + "\\System");
    std::vector<std::unique_ptr<HeldByAnotherProgram>> holders;
    for (const SystemFile& file : files) {
        systemFiles_.push_back(file.name);
        test::WriteBytes(medium_ + "\\System\\" + file.name, file.medium);
        if (!file.hold)
            continue;
        test::WriteBytes(systemFolder_ + file.name, file.before);
        holders.push_back(std::make_unique<HeldByAnotherProgram>(
            file.hold, systemFolder_ + file.name, scratch_ / (std::string(file.name) + ".ready")));
        ASSERT_TRUE(holders.back()->Held());
    }
    StartIn(medium_);
    const std::string destination = scratch_ / "Vorkalindex";

    EXPECT_EQ(Run(destination), kFinished);

    EXPECT_EQ(Matching(TemporaryNameOf(systemFolder_ + "*")), Names{});
    ExpectComplete(destination, ProductContent);
    // A file held without sharing can be read only once it is let go.
    holders.clear();
    for (const SystemFile& file : files)
        EXPECT_TRUE(Whole(systemFolder_ + file.name, file.hold ? file.before : file.medium));

    EXPECT_EQ(Run(destination), kFinished);
    for (const SystemFile& file : files)
        EXPECT_TRUE(Whole(systemFolder_ + file.name, file.medium));
}

struct RegistryFault {
    const char* name;
    std::string refusingKey; // below HKEY_LOCAL_MACHINE
    std::string error;
    bool inFirstTable; // the font's value, written before the refusal, stays
    bool inSecondTable;
    bool fontCopied;
    bool programPrepared; // renamed to .EXE, INSTALL.CFG written, desktop link saved
};

// The machine's keys refuse the run's writes, as they refuse a user without administrator
// rights. The error names the value; what came before stays as it was written, the product
// files whole, and nothing after the refusal is done.
TEST_F(Win32Faults, RegistryRefusingWritesNamesTheValueAndKeepsTheRestConsistent) {
    const std::string fontError = std::string("Failed to set data for '") + kFontName + "'";
    const RegistryFault cases[] = {
        // Every font is in place before any value is written.
        {"FirstFontTable", text::kFontsKey9x, fontError, false, false, true, false},
        {"SecondFontTable", text::kFontsKeyNt, fontError, true, false, true, false},
        {"UninstallEntry", uninstallKey_, "Failed to set data for 'UninstallString'", true, true,
         true, true},
    };
    const std::string program(1500, 'p');
    WriteMedium(medium_);
    test::WriteBytes(medium_ + "\\CAB\\Vorkalindex.dat", program);
    test::WriteBytes(medium_ + "\\CAB\\uninstall.dat", std::string(1000, 'u'));
    test::MakeFolder(medium_ + "\\Fonts");
    const std::string font = Bytes(30000, 41);
    test::WriteBytes(medium_ + "\\Fonts\\" + kFontFile, font);
    test::WriteBytes(medium_ + "\\Fonts\\FONT.TXT",
                     std::string(kFontFile) + "\r\n" + kFontName + "\r\n");
    const std::string desktopLink =
        platform_.ShellFolderPath(ShellFolder::Desktop) + "\\" + text::kProductTitle + ".lnk";

    for (const RegistryFault& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string destination = scratch_ / c.name;
        {
            RefusingKey refusing(c.refusingKey);
            StartIn(medium_);

            EXPECT_EQ(Run(destination), c.error);
        }

        for (const std::string& file : ProductFiles())
            EXPECT_TRUE(Whole(destination + "\\" + file, ProductContent(file)));
        const auto value = [&](const char* table) {
            return RegistryText(HKEY_LOCAL_MACHINE, table, kFontName);
        };
        EXPECT_EQ(value(text::kFontsKey9x), c.inFirstTable ? kFontFile : "<missing>");
        EXPECT_EQ(value(text::kFontsKeyNt), c.inSecondTable ? kFontFile : "<missing>");
        EXPECT_EQ(Exists(fontsFolder_ + kFontFile), c.fontCopied);
        if (c.fontCopied) {
            EXPECT_TRUE(Whole(fontsFolder_ + kFontFile, font));
        }
        EXPECT_EQ(Exists(destination + "\\Vorkalindex.EXE"), c.programPrepared);
        if (c.programPrepared) {
            EXPECT_TRUE(Whole(destination + "\\Vorkalindex.EXE", program));
        }
        EXPECT_EQ(Exists(destination + "\\Vorkalindex.dat"), !c.programPrepared);
        EXPECT_EQ(Exists(destination + "\\INSTALL.CFG"), c.programPrepared);
        EXPECT_EQ(Exists(desktopLink), c.programPrepared);
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, uninstallKey_));
        EXPECT_NE(progress_.calls.back().rfind("ShowFinished", 0), 0u);
        RemoveWhatRunsMade();
    }
}

// Yes in the quit confirmation while the k-th file is due ends the process at once, as the
// wizard ends it. Everything copied before is whole; the k-th file was not begun.
TEST_F(Win32Faults, QuitDuringTheCopyLeavesEveryCopiedFileWhole) {
    WriteMedium(medium_);
    for (const int k : {1, 3, 4}) {
        SCOPED_TRACE(k);
        const std::string destination = scratch_ / ("Vorkalindex" + std::to_string(k));
        const std::string record = scratch_ / ("record" + std::to_string(k) + ".txt");

        EXPECT_EQ(RunElsewhere(destination, record, k), 0u);

        const Names calls = Lines(test::ReadBytes(record));
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "Quit");
        const Names due = FilesDue(calls);
        ASSERT_EQ(due.size(), static_cast<size_t>(k));
        ExpectWholeBefore(destination, due, due.back(), ProductContent);
    }
    ExpectNothingRegistered();
}

// The process killed while a large file is being copied, as a crash or the task manager ends
// it: that file is only ever under its temporary name, never under its own, and every product
// file there is whole. A later run removes the temporary file and installs the whole product.
TEST_F(Win32Faults, KilledDuringACopyLeavesNoFileUnderItsNameAndALaterRunCompletes) {
    WriteMedium(medium_);
    // Large enough that its copy lasts long after it is first seen; sparse where the file
    // system allows it, so writing it costs no time.
    const int64_t hugeSize = int64_t{512} << 20;
    const std::string huge = medium_ + "\\CAB\\huge.bin";
    {
        const HANDLE file = CreateFileW(FileSystemPath(huge).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size;
        size.QuadPart = hugeSize;
        EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
        EXPECT_TRUE(SetEndOfFile(file));
        CloseHandle(file);
    }
    const std::string destination = scratch_ / "Vorkalindex";
    const std::string target = destination + "\\huge.bin";
    const std::string temporary = TemporaryNameOf(target);

    bool killedWhileCopying = false;
    {
        Child run("installrun.exe", {medium_, destination, scratch_ / "record.txt"});
        killedWhileCopying =
            test::WaitFor([&] { return SizeOf(temporary) > 0 || run.Ended(); }, 120000) &&
            !run.Ended();
        run.Kill();
    }
    ASSERT_TRUE(killedWhileCopying) << "the run was not seen copying huge.bin";

    EXPECT_FALSE(Exists(target)) << "a file under the product's name";
    EXPECT_GT(SizeOf(temporary), 0);
    EXPECT_LT(SizeOf(temporary), hugeSize);
    for (const std::string& file : ProductFiles()) {
        if (Exists(destination + "\\" + file)) {
            EXPECT_TRUE(Whole(destination + "\\" + file, ProductContent(file)));
        }
    }
    EXPECT_EQ(Matching(TemporaryNameOf(destination + "\\*")), Names{"huge.bin.~vk"});
    EXPECT_EQ(Matching(TemporaryNameOf(destination + "\\docs\\*")), Names{});
    ExpectNothingRegistered();

    StartIn(medium_);
    EXPECT_EQ(Run(destination), kFinished);
    EXPECT_FALSE(Exists(temporary));
    EXPECT_EQ(SizeOf(target), hugeSize);
    for (const std::string& file : ProductFiles())
        EXPECT_TRUE(Whole(destination + "\\" + file, ProductContent(file)));
}

struct SharedLibraryCase {
    const char* what;
    const char* medium;    // fixture library on the medium
    const char* installed; // fixture library in the system folder before; null: none
    const char* after;     // fixture library in the system folder after the run
};

// A library of the system folder shared with other programs is never put back to an older
// version; a newer one, one without a version and a missing one are replaced by the medium's,
// and no temporary copy is left beside them. Versions are 1.2.3.4 (versioned1) and 2.0.0.1
// (versioned2).
TEST_F(Win32Faults, OlderSharedLibraryOfTheMediumNeverReplacesANewerOne) {
    const std::string name = "VorkalindexShared.dll";
    if (Exists(systemFolder_ + name))
        GTEST_SKIP() << name << " is left in the system folder";
    systemFiles_.push_back(name);
    const SharedLibraryCase cases[] = {
        {"OlderOnTheMedium", "versioned1.dll", "versioned2.dll", "versioned2.dll"},
        {"NewerOnTheMedium", "versioned2.dll", "versioned1.dll", "versioned2.dll"},
        {"NoneInstalled", "versioned1.dll", nullptr, "versioned1.dll"},
        {"InstalledWithoutVersion", "versioned1.dll", "noentrypoint.dll", "versioned1.dll"},
    };
    WriteMedium(medium_);
    test::MakeFolder(medium_ + "\\System");
    for (const SharedLibraryCase& item : cases) {
        SCOPED_TRACE(item.what);
        ASSERT_TRUE(CopyFileW(ToUtf16(test::FixturePath(item.medium)).c_str(),
                              ToUtf16(medium_ + "\\System\\" + name).c_str(), FALSE));
        if (item.installed) {
            ASSERT_TRUE(CopyFileW(ToUtf16(test::FixturePath(item.installed)).c_str(),
                                  ToUtf16(systemFolder_ + name).c_str(), FALSE));
        }
        StartIn(medium_);

        EXPECT_EQ(Run(scratch_ / (std::string("Vorkalindex-") + item.what)), kFinished);

        EXPECT_TRUE(Whole(systemFolder_ + name, test::ReadBytes(test::FixturePath(item.after))));
        EXPECT_EQ(Matching(TemporaryNameOf(systemFolder_ + "*")), Names{});
        RemoveWhatRunsMade();
    }
}

} // namespace
} // namespace vorkal
