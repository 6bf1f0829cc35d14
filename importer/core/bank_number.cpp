#include "importer/core/bank_number.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "importer/core/values.h"

namespace kit {

BankNumberOutcome TestBankNumber(const FieldValue& bank_no) {
  const std::string text = ValueToText(bank_no);
  if (text.empty()) return BankNumberOutcome::kNoNumber;

  // The digits alone, in one pass: the first ten make the number, the next
  // two the check digits; no digits read as 0. Ten digits stay far inside
  // the range a double holds exactly.
  double number = 0.0;
  int check = 0;
  int digits = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    if (digits < 10)
      number = number * 10.0 + (c - '0');
    else if (digits < 12)
      check = check * 10 + (c - '0');
    ++digits;
  }
  if (check == 97) check = 0;

  // The quotient is taken as a double and cut toward zero.
  const double quotient = std::trunc(number / 97.0);
  const double remainder = number - 97.0 * quotient;
  return std::fabs(remainder - check) < 0.01 ? BankNumberOutcome::kValid
                                             : BankNumberOutcome::kInvalid;
}

}  // namespace kit
