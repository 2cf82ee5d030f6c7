// The texts of the message boxes that speak Persian. A path, a file name or the system's reason
// inside Persian text would take its place by the letters around it: its halves swapped, and a
// last ".", ")" or "\" put on the wrong side. Each such part is fenced by a left-to-right
// embedding (LRE ... PDF), which every Windows since XP honours, so that it reads as one
// left-to-right run where it stands; the system's reason in Persian, by a right-to-left one.
#pragma once

#include <string>

namespace vorkal {

// Whether the text holds letters of the Arabic script, as every Persian text of the program does.
bool IsPersian(const std::string& text);

// The part as one left-to-right run. The direction controls it holds itself are left out: a name
// from the medium could otherwise end the run early or turn its letters round.
std::string LeftToRightRun(const std::string& part);

// The pattern with its "%s" filled by subject, fenced, and the system's reason, fenced, on a line
// of its own below, ending in a full stop; no line when reason is empty. A reason in Persian is
// fenced as one right-to-left run (RLE ... PDF), any other as a left-to-right one.
std::string NoticeText(const std::string& pattern, const std::string& subject,
                       const std::string& reason);

} // namespace vorkal
