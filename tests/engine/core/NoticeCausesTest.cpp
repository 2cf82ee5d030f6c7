// The notices that name a cause of their own: each says its cause and the way on, and the log
// and the exit code know it by its own key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ExitCodes.h"
#include "engine/core/NoticeText.h"
#include "engine/core/Texts.h"

namespace vorkal {
namespace {

// One row of the table below. The notice is held as a std::string so that a constant text and one
// put together by NoticeText fit the same field.
struct CauseCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string notice;
    const char* key;
    ExitCode code;
    std::vector<std::string> says; // the words that carry the cause and the way on
};

class NoticeCausesTest : public ::testing::TestWithParam<CauseCase> {};

TEST_P(NoticeCausesTest, SaysItsCauseAndHasItsOwnKey) {
    const CauseCase& c = GetParam();
    // Each fragment is looked for by itself, so neither their order nor the words between them is
    // fixed. EXPECT lets the loop go on and report every missing fragment.
    for (const std::string& words : c.says) {
        EXPECT_NE(c.notice.find(words), std::string::npos) << words;
    }
    // The key is found from the finished text alone. For DestinationInUse that text already holds
    // the path, so the lookup must still know the notice after its place is filled. EXPECT_STREQ
    // compares the characters, not the pointers.
    EXPECT_STREQ(NoticeEndFor(c.notice).key, c.key);
    EXPECT_EQ(NoticeEndFor(c.notice).code, c.code);
}

// A new notice with its own cause needs a row here. Where a subject is filled in, the expected
// words must include the direction controls NoticeText puts round it: U+202A before C:\Vorkalindex
// and U+202C after it.
INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeCausesTest,
    ::testing::Values(CauseCase{"MediumNotFound",
                                text::kMediumNotFound,
                                "medium-not-found",
                                kExitFailed,
                                {"شاخه CAB در كنار برنامه نصب نيست", "از روي رسانه نصب اجرا كنيد"}},
                      CauseCase{"MediumNotUnpacked",
                                text::kMediumNotUnpacked,
                                "medium-not-unpacked",
                                kExitFailed,
                                {"شاخه موقت", "شاخه CAB", "فايل فشرده zip", "استخراج كنيد"}},
                      CauseCase{"MediumRemoved",
                                text::kMediumRemoved,
                                "medium-removed",
                                kExitFailed,
                                {"ديگر در دسترس نيست", "دوباره در جاي خود قرار دهيد"}},
                      CauseCase{"RightsNeeded",
                                text::kRightsNeeded,
                                "rights-refused",
                                kExitRightsRefused,
                                {"را تأييد كنيد", "اگر درخواستي نمايش داده نشد",
                                 "با حساب كاربري يك مدير سيستم وارد ويندوز شويد"}},
                      CauseCase{"DestinationInUse",
                                NoticeText(text::kDestinationInUse, "C:\\Vorkalindex", ""),
                                "destination-in-use",
                                kExitFailed,
                                {"«\u202AC:\\Vorkalindex\u202C»", "برنامه ديگري", "ببنديد",
                                 "مسير ديگري انتخاب كنيد"}}),
    [](const ::testing::TestParamInfo<CauseCase>& info) { return info.param.name; });

} // namespace
} // namespace vorkal
