// The Convert command and the checks when a field is left. Input: four lines, the decimal
// separator (see fuzzsupport.h), the old base, the new base and the number (UTF-8).
//
// Properties: the command either converts, with bases from 2 to 16, a number that fits the old
// base and a result that stands for the value it read, or fails with one of the program's own
// messages, each with the kind and field that belong to it.

#include "engine/convertcommand.h"
#include "engine/decimal.h"
#include "engine/inputrules.h"
#include "engine/messages.h"
#include "fuzzsupport.h"

#include <set>

namespace radixel::fuzz {
namespace {

// Two apostrophes on each side, where FloatMessage has one. Messages are compared whole, so the
// difference counts.
Text IntegerMessage(TextView text) {
    return u"''" + Text(text) + u"'' is not a valid integer value";
}

Text FloatMessage(TextView text) {
    return u"'" + Text(text) + u"' is not a valid floating point value";
}

bool ReadsAsBase(TextView text, Base base) {
    return StrToInt(text) == base;
}

// Reads the request's texts again with the engine's own readers and holds every part of the
// conversion against them.
void CheckConversion(const ConvertRequest& request, const Conversion& done) {
    const std::string source = "fields " + Show(request.oldBase) + " " + Show(request.newBase) +
                               " " + Show(request.number);
    // Comes first because Check aborts on failure: the steps below use both bases as already known
    // to lie in range.
    Check(ReadsAsBase(request.oldBase, done.oldBase) &&
              ReadsAsBase(request.newBase, done.newBase) && done.oldBase >= kMinBase &&
              done.oldBase <= kMaxBase && done.newBase >= kMinBase && done.newBase <= kMaxBase,
          "a conversion has the bases of its fields, from 2 to 16", {source});
    Check(CheckNumber(request.number, done.oldBase),
          "a conversion has a number that fits its old base", {source});
    // Only base 10 goes through StrToFloat and the locale separator. A text it refuses makes
    // value() throw, which nothing here catches, so that ends the run as well.
    const mpq_class read = done.oldBase == 10
                               ? StrToFloat(request.number, request.decimalSeparator).value()
                               : ConvertToDec(request.number, done.oldBase);
    Check(done.value == read, "a conversion goes through the value of the number",
          {source, "value " + Show(done.value), "read " + Show(read)});
    // Decimal text is rounded to significant digits and may lie above the value, so it is compared
    // as text and skips the gap test below.
    if (done.newBase == 10) {
        Check(done.result == FloatToStr(done.value, request.decimalSeparator),
              "a decimal result is the value's decimal text", {source, Show(done.result)});
        return;
    }
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), done.newBase, kMaxFractionDigits);
    // Other bases are cut after kMaxFractionDigits places, so the result may fall short of the
    // value by less than one unit of the last place, but never exceed it. With six places, 0.1 in
    // base 2 is cut to 0,000110, which is 0.09375; the gap of 0.00625 is below 1/64.
    const mpq_class gap = done.value - ConvertToDec(done.result, done.newBase);
    Check(CheckNumber(done.result, done.newBase) && sgn(gap) >= 0 && gap < mpq_class(1, power),
          "a result fits the new base and stands for the value",
          {source, "result " + Show(done.result), "value " + Show(done.value)});
}

// Text the conversions cannot read: one of their own messages, and no field to empty.
void CheckUnreadable(const Rejection& rejection, const std::set<Text>& expected,
                     const std::string& what) {
    Check(expected.contains(rejection.message) && !rejection.field,
          "every unreadable text gets one of the program's messages and keeps its field",
          {what, Show(rejection.message)});
}

// Tests the claim each kind makes against the request's own texts. Every case returns, so only a
// value outside the listed kinds reaches the Fail at the end.
void CheckRejection(const ConvertRequest& request, const Rejection& rejection) {
    using Kind = Rejection::Kind;
    const std::string source = "fields " + Show(request.oldBase) + " " + Show(request.newBase) +
                               " " + Show(request.number);
    switch (rejection.kind) {
    case Kind::MissingInput:
        Check(rejection.message == messages::kMissingInput && !rejection.field &&
                  (request.oldBase.empty() || request.newBase.empty() || request.number.empty()),
              "only an empty field is missing input", {source});
        return;
    case Kind::BaseOutOfRange:
        // The field is optional; when it is empty both comparisons are false and the check fails.
        Check(rejection.message == messages::kBaseError &&
                  (rejection.field == Field::OldBase || rejection.field == Field::NewBase),
              "a base out of range names a base field", {source});
        return;
    case Kind::NumberDigits:
        Check(rejection.message == messages::kNumberError && rejection.field == Field::Number,
              "digits that do not fit name the number field", {source});
        // The rejection does not carry the base, so it is recovered by trying each one against the
        // old base text. For old base "8" and number "19" only 8 matches, and CheckNumber must
        // refuse the 9. If no base matches, nothing is compared.
        for (Base base = kMinBase; base <= kMaxBase; ++base) {
            if (ReadsAsBase(request.oldBase, base)) {
                Check(!CheckNumber(request.number, base),
                      "digits are refused only when they do not fit the old base", {source});
            }
        }
        return;
    case Kind::Unreadable:
        // An unreadable text leaves the field empty, so the rejection does not tell which of the
        // three was at fault; a message quoting any of them is accepted.
        CheckUnreadable(rejection,
                        {IntegerMessage(request.oldBase), IntegerMessage(request.newBase),
                         FloatMessage(request.number)},
                        source);
        return;
    }
    Fail("a rejection has a known kind", {source});
}

// Runs the checks made on leaving a field over the same texts. No rejection at all also passes; a
// rejection must have the kind, field and message that belong to the field left.
void CheckFieldChecks(const ConvertRequest& request) {
    using Kind = Rejection::Kind;
    for (const auto& [field, text] :
         {std::pair{Field::OldBase, request.oldBase}, std::pair{Field::NewBase, request.newBase}}) {
        const auto rejection = CheckBaseField(field, text);
        if (rejection && rejection->kind == Kind::Unreadable) {
            // Only one text was read here, so exactly one message is acceptable, unlike in
            // CheckRejection.
            CheckUnreadable(*rejection, {IntegerMessage(text)}, "base field " + Show(text));
            continue;
        }
        Check(!rejection || (rejection->kind == Kind::BaseOutOfRange && rejection->field == field &&
                             rejection->message == messages::kBaseError),
              "leaving a base field rejects only a base out of range", {Show(text)});
    }
    const auto rejection = CheckNumberField(request.number, request.oldBase);
    if (rejection && rejection->kind == Kind::Unreadable) {
        // The message quotes the old base, not the number: the base has to be read before the
        // digits can be judged, and no floating point message is accepted here.
        CheckUnreadable(*rejection, {IntegerMessage(request.oldBase)},
                        "number field " + Show(request.number));
        return;
    }
    Check(!rejection ||
              (rejection->kind == Kind::NumberDigits && rejection->field == Field::Number &&
               rejection->message == messages::kNumberError),
          "leaving the number field rejects only digits that do not fit", {Show(request.number)});
}

} // namespace
} // namespace radixel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radixel;
    using namespace radixel::fuzz;
    // SplitLines pads missing lines with empty ones, so the four indexes below are valid even for
    // empty input. "\n16\n2\nFF" gives the separator ",", bases 16 and 2 and the number FF;
    // further newlines stay in the number.
    const auto lines = SplitLines(AsChars(data, size), 4);
    const Text oldBase = FromUtf8(lines[1]);
    const Text newBase = FromUtf8(lines[2]);
    const Text number = FromUtf8(lines[3]);
    const ConvertRequest request{oldBase, newBase, number, SeparatorFrom(lines[0])};
    const ConvertOutcome outcome = RunConvert(request);
    if (const auto* done = std::get_if<Conversion>(&outcome)) {
        CheckConversion(request, *done);
    } else {
        CheckRejection(request, std::get<Rejection>(outcome));
    }
    // Runs whether the command converted or rejected, so texts the command refuses still exercise
    // the field checks.
    CheckFieldChecks(request);
    return 0;
}
