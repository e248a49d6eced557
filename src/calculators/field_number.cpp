/*
 * Calculator fields are read strictly here, and a field that yields no usable number gets a short
 * reason.
 */
#include "calculators/field_number.h"

#include <cmath>

namespace Calculators {

namespace {

const char* const kOutOfRange = "out of range";

}  // namespace

fw::TypedNumber ReadField(std::string_view text) { return fw::ReadTypedNumberStrict(text); }

std::string FieldProblem(const fw::TypedNumber& number, bool whole)
{
    if (!number.isNumber()) return fw::TypedNumberProblem(number);
    // The checks run in order, so -2.5 in a whole-number field reads "below 0", not "not a whole
    // number".
    if (number.value < 0) return "below 0";
    if (whole && std::floor(number.value) != number.value) return "not a whole number";
    return {};
}

const char* MissingNumber(const fw::TypedNumber& number, const char* needs)
{
    if (number.isNumber()) return nullptr;
    return number.kind == fw::TypedNumber::Kind::OutOfRange ? kOutOfRange : needs;
}

}  // namespace Calculators
