#pragma once

#include "engine/convertcommand.h"
#include "engine/radix.h"

#include <string>
#include <string_view>

// The command's rejections in the command line's words: one Russian sentence each, naming the
// value that was wrong in «», with a full stop and without the program's name. The window keeps
// its own texts; these are for a terminal, where the user sees which argument or line is meant.
namespace radixel::cli {

// A rejection of the bases, given as the arguments hold them (blanks around them skipped).
std::string BasesRejectionText(const Rejection& rejection, std::string_view oldBase,
                               std::string_view newBase);

// Where a number came from: its argument, or a line of standard input.
enum class NumberSource { Argument, Line };

// A rejection of a number as it was converted (a "." already ","), in the accepted source base.
std::string NumberRejectionText(const Rejection& rejection, std::string_view number, Base base,
                                NumberSource source);

// A number too long for the memory there is: a constant, so that saying so needs no memory.
inline constexpr std::string_view kOutOfMemoryText =
    "недостаточно памяти, чтобы перевести это число.";

} // namespace radixel::cli
