// A Windows command line taken apart and put together the way the C runtime and
// CommandLineToArgvW read it, so that an argument handed to another copy of the program arrives
// as it was sent, whatever spaces, quotes and backslashes it holds.
#pragma once

#include <string>
#include <vector>

namespace vorkal {

// The arguments of a whole command line, the program's own name first. That name ends at the
// first space or tab outside quotes and knows no escapes, as Windows takes it.
std::vector<std::string> SplitCommandLine(const std::string& line);

// The argument written so that SplitCommandLine gives it back unchanged.
std::string QuoteArgument(const std::string& argument);

} // namespace vorkal
