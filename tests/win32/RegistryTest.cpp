// The registry through Win32Platform, checked against what the registry itself holds.
#include <gtest/gtest.h>

#include "tests/win32/TestSupport.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace vorkal {
namespace {

// A key of its own under HKCU\Software\VorkalindexTest, removed at the end.
class Win32Registry : public ::testing::Test {
  protected:
    // The process id keeps test programs running at the same time out of each other's keys. Ids
    // are reused, so whatever an earlier run left under this one is deleted first; the result is
    // ignored because the key is normally absent.
    void SetUp() override {
        path_ = "Software\\VorkalindexTest\\Registry-" + std::to_string(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, ToUtf16(path_).c_str());
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, ToUtf16(path_).c_str()); }

    // Writes a value directly, as another program would have.
    void StoreRaw(const std::wstring& name, DWORD type, const void* data, DWORD bytes) {
        // Creates the key when it is missing, so a test can start with this call. A failed ASSERT
        // here leaves only this helper, not the test that called it.
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ToUtf16(path_).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // The bytes and type of a value exactly as the registry holds them.
    std::wstring LoadRaw(const std::wstring& name, DWORD& type) {
        // The checks are EXPECT because ASSERT needs a function that returns void.
        HKEY key;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, ToUtf16(path_).c_str(), 0, KEY_READ, &key),
                  ERROR_SUCCESS);
        // Room for 512 characters, 1024 bytes; a longer value fails the query instead of being
        // cut.
        std::wstring data(512, L'\0');
        DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(&data[0]), &bytes),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        // The query has replaced the buffer size with the value's own size in bytes. A stored
        // terminating zero stays in the result as a character, so callers can check for it.
        data.resize(bytes / sizeof(wchar_t));
        return data;
    }

    // Relative to HKEY_CURRENT_USER. The platform's methods take it as it is, while direct
    // registry calls need it through ToUtf16.
    std::string path_;
    Win32Platform platform_;
};

// An empty name stands for the key's default value.
struct StringCase {
    const char* name;
    const char* data;
};

TEST_F(Win32Registry, StringsAreStoredAsRegSzWithTheirTerminatingZero) {
    const StringCase cases[] = {
        {"UninstallString", "C:\\Vorkalindex\\Uninstall.exe"},
        {"", "the key's default value"},
        {"Empty", ""},
        {"نام برنامه", "وركاليندكس"},
        {"Mixed", "C:\\وركاليندكس\\Vorkalindex.EXE"},
    };
    RegHandle key = 0;
    ASSERT_TRUE(platform_.RegCreateKey(RootKey::CurrentUser, path_, key));
    for (const StringCase& item : cases)
        EXPECT_TRUE(platform_.RegSetString(key, item.name, item.data)) << item.name;
    platform_.RegCloseKey(key);

    // The raw check comes before the platform reads anything back, so a writer and a reader that
    // share the same mistake cannot hide it from each other.
    for (const StringCase& item : cases) {
        DWORD type = 0;
        const std::wstring raw = LoadRaw(ToUtf16(item.name), type);
        EXPECT_EQ(type, DWORD{REG_SZ}) << item.name;
        // The added zero counts towards the length: the empty string must be stored as one zero
        // character, not as no data at all.
        EXPECT_EQ(raw, ToUtf16(item.data) + L'\0') << item.name;
    }

    ASSERT_TRUE(platform_.RegOpenKey(RootKey::CurrentUser, path_, true, key));
    for (const StringCase& item : cases) {
        // Filled beforehand so that the empty string is a real check: a read that left the output
        // alone would still give "stale".
        std::string value = "stale";
        EXPECT_EQ(platform_.RegQueryString(key, item.name, value), RegRead::Ok) << item.name;
        EXPECT_EQ(value, item.data) << item.name;
    }
    platform_.RegCloseKey(key);
}

TEST_F(Win32Registry, DwordIsStoredAsRegDword) {
    RegHandle key = 0;
    ASSERT_TRUE(platform_.RegCreateKey(RootKey::CurrentUser, path_, key));
    EXPECT_TRUE(platform_.RegSetDword(key, "EstimatedSize", 123456));
    platform_.RegCloseKey(key);

    DWORD type = 0;
    DWORD data = 0;
    DWORD bytes = sizeof(data);
    // Any type is accepted here, so a wrong one shows up in the type check below and not just as a
    // failed call.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, ToUtf16(path_).c_str(), L"EstimatedSize", RRF_RT_ANY,
                           &type, &data, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_DWORD});
    EXPECT_EQ(data, 123456u);
}

TEST_F(Win32Registry, ReadingTellsStringsFromOtherTypesAndMissingValues) {
    const wchar_t expandable[] = L"%SystemRoot%\\Vorkalindex";
    // Listed character by character because a string literal would add the zero. Six bytes are
    // stored as REG_SZ, and the read must still give "abc".
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    const DWORD number = 7;
    const BYTE binary[] = {1, 2, 3};
    // The literal's own zero after the written one closes the list, making nine characters, 18
    // bytes.
    const wchar_t multi[] = L"one\0two\0";
    StoreRaw(L"Expandable", REG_EXPAND_SZ, expandable, sizeof(expandable));
    StoreRaw(L"Unterminated", REG_SZ, unterminated, sizeof(unterminated));
    StoreRaw(L"Number", REG_DWORD, &number, sizeof(number));
    StoreRaw(L"Binary", REG_BINARY, binary, sizeof(binary));
    StoreRaw(L"Multi", REG_MULTI_SZ, multi, sizeof(multi));

    struct ReadCase {
        const char* name;
        RegRead result;
        const char* value; // when Ok
    };
    const ReadCase cases[] = {
        {"Expandable", RegRead::Ok, "%SystemRoot%\\Vorkalindex"},
        {"Unterminated", RegRead::Ok, "abc"},
        {"Number", RegRead::WrongType, nullptr},
        {"Binary", RegRead::WrongType, nullptr},
        {"Multi", RegRead::WrongType, nullptr},
        {"Missing", RegRead::Missing, nullptr},
    };
    RegHandle key = 0;
    ASSERT_TRUE(platform_.RegOpenKey(RootKey::CurrentUser, path_, true, key));
    for (const ReadCase& item : cases) {
        std::string value;
        EXPECT_EQ(platform_.RegQueryString(key, item.name, value), item.result) << item.name;
        // A null value means the read is not expected to succeed; comparing a string with a null
        // pointer would be undefined.
        if (item.value) {
            EXPECT_EQ(value, item.value) << item.name;
        }
    }
    platform_.RegCloseKey(key);
}

TEST_F(Win32Registry, OpeningDoesNotCreateAndReadOnlyRefusesWrites) {
    RegHandle key = 0;
    EXPECT_FALSE(platform_.RegOpenKey(RootKey::CurrentUser, path_, false, key));
    EXPECT_FALSE(platform_.RegOpenKey(RootKey::CurrentUser, path_, true, key));
    // Asks the registry directly that neither failed open left a key behind, so it has to come
    // before the key is created below.
    HKEY probe;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, ToUtf16(path_).c_str(), 0, KEY_READ, &probe),
              ERROR_SUCCESS);

    ASSERT_TRUE(platform_.RegCreateKey(RootKey::CurrentUser, path_, key));
    platform_.RegCloseKey(key);

    ASSERT_TRUE(platform_.RegOpenKey(RootKey::CurrentUser, path_, true, key));
    EXPECT_FALSE(platform_.RegSetString(key, "Refused", "x"));
    platform_.RegCloseKey(key);

    // The same key now takes a write, which shows that the refusal above came from opening it
    // read-only and not from the account's rights.
    ASSERT_TRUE(platform_.RegOpenKey(RootKey::CurrentUser, path_, false, key));
    EXPECT_TRUE(platform_.RegSetString(key, "Accepted", "x"));
    platform_.RegCloseKey(key);
}

TEST_F(Win32Registry, CreateOpensAnExistingKeyWithItsValues) {
    RegHandle key = 0;
    // SetUp removed the whole path, so one call has to create several missing levels. TearDown
    // deletes them together with the tree.
    ASSERT_TRUE(platform_.RegCreateKey(RootKey::CurrentUser, path_ + "\\پوشه\\Sub", key));
    EXPECT_TRUE(platform_.RegSetString(key, "Kept", "yes"));
    platform_.RegCloseKey(key);

    // The second create must open the same key; one that started afresh would lose "Kept".
    ASSERT_TRUE(platform_.RegCreateKey(RootKey::CurrentUser, path_ + "\\پوشه\\Sub", key));
    std::string value;
    EXPECT_EQ(platform_.RegQueryString(key, "Kept", value), RegRead::Ok);
    EXPECT_EQ(value, "yes");
    platform_.RegCloseKey(key);
}

TEST_F(Win32Registry, MachineKeyIsReachable) {
    RegHandle key = 0;
    // Opened read-only, which needs no administrator rights. The folder differs between machines,
    // so the value is only checked for not being empty.
    ASSERT_TRUE(platform_.RegOpenKey(RootKey::LocalMachine,
                                     "Software\\Microsoft\\Windows\\CurrentVersion", true, key));
    std::string value;
    EXPECT_EQ(platform_.RegQueryString(key, "ProgramFilesDir", value), RegRead::Ok);
    EXPECT_FALSE(value.empty());
    platform_.RegCloseKey(key);
}

// Values stored with an odd number of bytes, as a careless program may leave them. Their last
// byte is half a character; the read must take every byte and end, never ask for the value
// again and again. These tests run under a short deadline of their own (CMakeLists.txt), so a
// read that never ends fails them.
class Win32RegistryOddLength : public Win32Registry {};

// The stored text must not be empty, or the byte count would wrap below zero. Its last character
// must fit in one byte, since its high byte is dropped and reads back as zero.
struct OddCase {
    const char* name;
    std::wstring stored; // its last character is stored by its low byte only
    const char* read;
};

TEST_F(Win32RegistryOddLength, StringsAreReadWholeAndEnd) {
    // The explicit length of 5 keeps the "x" behind the zero; built from the literal alone, the
    // string would end at "abc".
    const OddCase cases[] = {
        {"HalfCharacterAfterTheText", L"abcd", "abcd"},
        {"HalfCharacterAfterTheZero", std::wstring(L"abc\0x", 5), "abc"},
        {"OnlyAHalfCharacter", L"a", "a"},
        {"PersianTextAndAHalfZero", std::wstring(L"وركاليندكس") + L'\0', "وركاليندكس"},
        {"PersianTextAndAHalfCharacter", L"وركاليندكسZ", "وركاليندكسZ"},
    };
    for (const OddCase& item : cases) {
        // For "abcd" this is 4 * 2 - 1 = 7 bytes: three whole characters and the low byte of "d",
        // which must still be read as "d". For "abc", a zero and "x" it is 9, and the text ends at
        // the zero.
        const DWORD bytes = static_cast<DWORD>(item.stored.size() * sizeof(wchar_t) - 1);
        ASSERT_EQ(bytes % 2, 1u);
        StoreRaw(ToUtf16(item.name), REG_SZ, item.stored.data(), bytes);
    }

    RegHandle key = 0;
    ASSERT_TRUE(platform_.RegOpenKey(RootKey::CurrentUser, path_, true, key));
    for (const OddCase& item : cases) {
        std::string value;
        EXPECT_EQ(platform_.RegQueryString(key, item.name, value), RegRead::Ok) << item.name;
        EXPECT_EQ(value, item.read) << item.name;
    }
    platform_.RegCloseKey(key);
}

} // namespace
} // namespace vorkal
