#pragma once

#include "cli/rejectiontext.h"
#include "engine/text.h"

#include <string>
#include <string_view>

// radixel-convert --check: a student's answer checked against the conversion, one request from
// the arguments or a line «NUMBER ANSWER» of standard input at a time.
namespace radixel::cli {

struct CheckRequest {
    TextView oldBase;
    TextView newBase;
    char16_t decimalSeparator = u',';
    bool steps = false;   // the worked solution, its wrong step marked, after the verdict
    bool oneLine = false; // the verdict's sentences on one line, as a batch writes them
    NumberSource source = NumberSource::Argument;
};

struct CheckOutcome {
    enum class Status { Right, Wrong, Unchecked };
    Status status = Status::Unchecked;
    // The verdict and, with the steps, the sheet; for an unchecked request the reason, on one
    // line.
    std::string text;
};

// The number as typed into its field ("." arrives as ","); the answer as it is, the checker
// reads its separator as the fields do.
CheckOutcome CheckOneAnswer(const CheckRequest& request, std::string_view number,
                            std::string_view answer);

// A line of standard input: the number, blanks, the answer.
CheckOutcome CheckAnswerLine(const CheckRequest& request, std::string_view line);

} // namespace radixel::cli
