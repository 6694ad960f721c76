#pragma once
// Bytes from the SysOp's files (a line of setup.dat, a file name) shown in
// a message on the terminal or stderr: a control byte among them must not
// act on the terminal.

#include <string>
#include <string_view>

namespace mervo {

// `bytes` with every control byte (but the line end "\n"), DEL, C1 control
// and byte outside a well-formed UTF-8 character written as \xNN.
std::string shownBytes(std::string_view bytes);

// As shownBytes, for bytes quoted inside one line of words (a variable's
// value): their line end too is written as \x0A.
std::string shownInLine(std::string_view bytes);

}  // namespace mervo
