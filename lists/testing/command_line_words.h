// The words of a front end run on a command line, as the converter's are:
// its options in place of the windows' controls, and a code put right on
// its line of the file and read by running the program again. For tests
// of the sentences that take a front end's words.
#pragma once

#include "lists/list_messages.h"

namespace lists::testing {

inline const FrontEndWords kCommandLineWords {
    {"--bits is %1", "give --literal --bits %1", "give --literal --bits %1", false},
    "--literal",
    "--from"};

} // namespace lists::testing
