// Registry: keys, values in their write order, refused keys and writes.
#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

namespace {
// Gives keys one spelling for lookups: lower case, with no backslashes at either end.
// "\Software\App\" and "software\app" both become "software\app"; doubled separators inside the
// path stay as they are.
std::string KeyName(const std::string& path) {
    std::string key = FakeLower(path);
    while (!key.empty() && key.back() == '\\') {
        key.pop_back();
    }
    while (!key.empty() && key.front() == '\\') {
        key.erase(0, 1);
    }
    return key;
}
// Picks the half of registry_ to use: 0 for CurrentUser, 1 for every other root.
int RootIndex(RootKey root) {
    return root == RootKey::CurrentUser ? 0 : 1;
}

// Appends one code point in one to four bytes, the lead byte telling the length and each later
// byte carrying six bits. 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A string value's stored bytes as a reader gets them: whole UTF-16 units only (a trailing odd
// byte is dropped), up to the first zero; an unpaired half becomes U+FFFD.
std::string Utf8FromUtf16Bytes(const std::string& bytes) {
    std::vector<uint32_t> units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first, so 41 00 is 0x0041. The casts through uint8_t keep a byte of
        // 0x80 or more from being sign-extended where char is signed.
        const uint32_t unit = static_cast<uint8_t>(bytes[i]) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8);
        if (unit == 0) {
            break;
        }
        units.push_back(unit);
    }
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // The two halves carry ten bits each above 0x10000: D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600. The extra step of i then skips the second half, which would
            // otherwise be read again as unpaired.
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            AppendUtf8(text, 0xFFFD);
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}
} // namespace

// From here on RegCreateKey and writable RegOpenKey fail under the prefix. Read-only opens still
// work, and handles already open are not checked against this list again.
void FakeWindows::DenyRegistryKeys(RootKey root, const std::string& prefix) {
    deniedKeys_.emplace_back(root, KeyName(prefix));
}

// Unlike a denied key, a key under this prefix can still be opened for writing; it is RegSet that
// then returns false.
void FakeWindows::RefuseRegistryWrites(RootKey root, const std::string& prefix) {
    refusedWrites_.emplace_back(root, KeyName(prefix));
}

bool FakeWindows::RegDenied(const std::vector<std::pair<RootKey, std::string>>& rules, RootKey root,
                            const std::string& key) const {
    for (const auto& rule : rules) {
        // The comparison is by characters, not by whole key names: the rule "software\app" also
        // covers "software\apple", and an empty prefix covers every key of its root. Both sides
        // must already have gone through KeyName.
        if (rule.first == root && key.compare(0, rule.second.size(), rule.second) == 0) {
            return true;
        }
    }
    return false;
}

FakeWindows::RegKey* FakeWindows::Key(RootKey root, const std::string& key) {
    auto& keys = registry_[RootIndex(root)];
    auto it = keys.find(KeyName(key));
    return it == keys.end() ? nullptr : &it->second;
}

FakeWindows::RegKey& FakeWindows::MakeKey(RootKey root, const std::string& key) {
    auto& keys = registry_[RootIndex(root)];
    // Windows creates every missing key on the way down.
    for (size_t end = key.find('\\'); end != std::string::npos; end = key.find('\\', end + 1)) {
        // For "Software\Vorkal\App" the loop makes "software" and "software\vorkal"; the last key
        // is made after it. A leading backslash yields an empty parent, which is skipped.
        const std::string parent = KeyName(key.substr(0, end));
        if (!parent.empty() && keys.count(parent) == 0) {
            keys[parent].path = key.substr(0, end);
        }
    }
    RegKey& made = keys[KeyName(key)];
    // A key keeps the spelling it was first made with; later calls in another case find the same
    // entry and leave its path alone.
    if (made.path.empty()) {
        made.path = key;
    }
    return made;
}

// Sets a value directly, past the denied and refused lists and without an entry in regWrites_. A
// value of the same name is replaced where it stands, so the write order keeps its first position.
void FakeWindows::SetRegValue(RootKey root, const std::string& key, const FakeRegValue& value) {
    RegKey& made = MakeKey(root, key);
    for (FakeRegValue& existing : made.values) {
        if (FakeSameName(existing.name, value.name)) {
            existing = value;
            return;
        }
    }
    made.values.push_back(value);
}

// Returns a copy, so changing it does not touch the registry. A missing key and a missing value
// both give nullopt.
std::optional<FakeRegValue> FakeWindows::RegValue(RootKey root, const std::string& key,
                                                  const std::string& name) {
    if (RegKey* found = Key(root, key)) {
        for (const FakeRegValue& value : found->values) {
            if (FakeSameName(value.name, name)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

// A missing key and a key without values look the same here; RegKeyExists tells them apart.
std::vector<FakeRegValue> FakeWindows::RegValues(RootKey root, const std::string& key) {
    RegKey* found = Key(root, key);
    return found ? found->values : std::vector<FakeRegValue>{};
}

bool FakeWindows::RegKeyExists(RootKey root, const std::string& key) {
    return Key(root, key) != nullptr;
}

bool FakeWindows::RegCreateKey(RootKey root, const std::string& path, RegHandle& key) {
    // Checked before MakeKey, so a denied call leaves no parent keys behind and does not touch the
    // caller's handle.
    if (RegDenied(deniedKeys_, root, KeyName(path))) {
        return false;
    }
    MakeKey(root, path);
    key = nextRegHandle_++;
    // Two forms of the path are kept: the KeyName form for lookups and rules, the caller's own
    // spelling for what RegSet records.
    regHandles_[key] = {root, KeyName(path), path, false};
    return true;
}

bool FakeWindows::RegOpenKey(RootKey root, const std::string& path, bool readOnly, RegHandle& key) {
    // Denial matters only for a writable open. A missing key fails either way, since opening never
    // creates one.
    if (Key(root, path) == nullptr || (!readOnly && RegDenied(deniedKeys_, root, KeyName(path)))) {
        return false;
    }
    key = nextRegHandle_++;
    regHandles_[key] = {root, KeyName(path), path, readOnly};
    return true;
}

bool FakeWindows::RegSet(RegHandle key, const FakeRegValue& value) {
    auto it = regHandles_.find(key);
    // The key is looked up again because a handle does not keep it alive: without this check
    // SetRegValue would quietly make a vanished key anew.
    if (it == regHandles_.end() || it->second.readOnly ||
        RegDenied(refusedWrites_, it->second.root, it->second.key) ||
        Key(it->second.root, it->second.key) == nullptr) {
        return false;
    }
    SetRegValue(it->second.root, it->second.spelled, value);
    // Only writes that took effect are recorded, after the value is set. A DWORD is recorded as
    // decimal text, so 0x10 appears as "16".
    regWrites_.push_back({it->second.root, it->second.spelled, value.name,
                          value.type == kRegDword ? std::to_string(value.dword) : value.text});
    return true;
}

bool FakeWindows::RegSetString(RegHandle key, const std::string& name, const std::string& value) {
    FakeRegValue entry;
    entry.name = name;
    entry.type = kRegSz;
    entry.text = value;
    return RegSet(key, entry);
}

bool FakeWindows::RegSetDword(RegHandle key, const std::string& name, uint32_t value) {
    FakeRegValue entry;
    entry.name = name;
    entry.type = kRegDword;
    entry.dword = value;
    return RegSet(key, entry);
}

// The caller's value changes only when the result is Ok. An unknown or closed handle reads as
// Missing.
RegRead FakeWindows::RegQueryString(RegHandle key, const std::string& name, std::string& value) {
    auto it = regHandles_.find(key);
    if (it == regHandles_.end()) {
        return RegRead::Missing;
    }
    std::optional<FakeRegValue> found = RegValue(it->second.root, it->second.key, name);
    if (!found) {
        return RegRead::Missing;
    }
    if (found->type != kRegSz && found->type != kRegExpandSz) {
        return RegRead::WrongType;
    }
    // Stored raw bytes win over text, so a test can give a value malformed data. Expandable
    // strings come back with their variables unexpanded.
    value = found->raw ? Utf8FromUtf16Bytes(*found->raw) : found->text;
    // Cuts the text at its first NUL. Without one, find gives npos and the size stays as it is.
    value.resize(std::min(value.size(), value.find('\0')));
    return RegRead::Ok;
}

// Handle numbers only count up, so a closed one is not handed out again by later opens. Closing an
// unknown handle does nothing.
void FakeWindows::RegCloseKey(RegHandle key) {
    regHandles_.erase(key);
}

} // namespace vorkal
