// The texts the program shares with the product's other programs and its users' habits, each
// byte for byte as they have always been: captions, notices, the product's names and the
// platform's error texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Texts.h"

namespace vorkal {
namespace {

// Compares the engine's text constants with expected literals, one generated test for each row of
// a table. A row pairs a constant with its literal and carries a label that becomes the test's
// name. The fixture hands one row at a time to the single test body, so a new text needs only a
// new row here. Rows hold bare pointers, which works because the literals and constants outlive
// the run.
struct TextCase {
    const char* name;
    const char* text;
    const char* expected;
};

class DesignTextsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DesignTextsTest, IsByteForByteAsEver) {
    // Comparing two const char pointers with EXPECT_EQ would compare addresses, so both sides
    // become strings first. The match is then by byte: a dropped trailing space or a look-alike
    // letter fails.
    EXPECT_EQ(std::string(GetParam().text), std::string(GetParam().expected));
}

// The literals mix Arabic and Persian letter forms, such as the two kafs in Wait and DiskTotal, so
// normalising them breaks rows. Trailing spaces and DiskFree's leading colon count too.
// Placeholders such as %s are compared unformatted. Labels must be unique and made of letters,
// digits or underscores, as gtest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Texts, DesignTextsTest,
    ::testing::Values(
        TextCase{"ApplicationTitle", text::kApplicationTitle, "برنامه نصب "},
        TextCase{"WelcomeCaption", text::kWelcomeCaption, "نصب برنامه "},
        TextCase{"DestinationCaption", text::kDestinationCaption, "مسير نصب برنامه"},
        TextCase{"ChooserCaption", text::kChooserCaption, "تعيين مسير نصب "},
        TextCase{"QuitCaption", text::kQuitCaption, " "},
        TextCase{"Wait", text::kWait, "سيستم در حال انتقال اطلاعات لطفا براي لحظاتي صبر کنيد"},
        TextCase{"DiskTotal", text::kDiskTotal, "مقدار ظرفيت كل ديسك:"},
        TextCase{"DiskFree", text::kDiskFree, ":مقدار فضاي خالي"},
        TextCase{"Kilobytes", text::kKilobytes, "KB"},
        TextCase{"PathWithSpace", text::kPathWithSpace,
                 "نرم افزار قادر به اجرا در مسيرهاي خاص (داراي کاراکتر فاصله و ...) نميباشد"},
        TextCase{"NoFreeSpace", text::kNoFreeSpace, "فضاي كافي جهت نصب در درايو مقصد وجود ندارد"},
        TextCase{"CannotCreateFolder", text::kCannotCreateFolder,
                 "سيستم قادر به ايجاد شاخه تعيين شده نمي باشد"},
        TextCase{"ProductTitle", text::kProductTitle, "وركاليندكس"},
        TextCase{"MakerPersian", text::kMakerPersian, "مؤسسه نرم افزاري تولونماركهستي"},
        TextCase{"SourceDir", text::kSourceDir, "CAB"},
        TextCase{"FolderName", text::kFolderName, "Vorkalindex"},
        TextCase{"ProgramName", text::kProgramName, "Vorkalindex"},
        TextCase{"GroupName", text::kGroupName, "Tolvenmarkhesti"},
        TextCase{"Publisher", text::kPublisher, "Quentor Organization"},
        TextCase{"Author", text::kAuthor, "Lorvendin"},
        TextCase{"FileCaption", text::kFileCaption, "File: "},
        TextCase{"Information", text::kInformation, "Information"},
        TextCase{"Warning", text::kWarning, "Warning"}, TextCase{"Error", text::kError, "Error"},
        TextCase{"Ok", text::kOk, "OK"},
        TextCase{"ReadError", text::kReadError, "Stream read error"},
        TextCase{"WriteError", text::kWriteError, "Stream write error"},
        TextCase{"SetDataFailed", text::kSetDataFailed, "Failed to set data for '%s'"},
        TextCase{"InvalidDataType", text::kInvalidDataType, "Invalid data type for '%s'"},
        TextCase{"GaugeRange", text::kGaugeRange, "Value must be between %d and %d"},
        TextCase{"IoError", text::kIoError, "I/O error %d"},
        TextCase{"InterfaceNotSupported", text::kInterfaceNotSupported, "Interface not supported"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorkal
