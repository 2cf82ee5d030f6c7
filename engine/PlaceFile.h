// Puts a file in place so that its name never stands for anything but a whole copy: the bytes
// go to a temporary name beside the target, which then takes the target's name in one move.
#pragma once

#include <functional>
#include <string>

#include "engine/Platform.h"

namespace vorkal {

// The name a copy is written under before it takes the target's name. It is fixed for each
// target, so the next run finds and removes what a killed run left.
std::string TemporaryNameOf(const std::string& target);

// Copies source to target through its temporary name. Without replace, an existing target is
// kept and false returned; with replace, a target that cannot be replaced (in use) is kept and
// false returned. Copy errors name the target, not the temporary file, which never stays.
// afterBlock runs after each block of the copy (see CopyFileStream).
bool PlaceFile(Platform& platform, const std::string& source, const std::string& target,
               bool replace, const std::function<void()>& afterBlock = {});

} // namespace vorkal
