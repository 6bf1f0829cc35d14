#include "bank_number.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "values.h"

namespace kit {

BankNumberOutcome TestBankNumber(const FieldValue& bank_no) {
  const std::string text = ValueToText(bank_no);
  if (text.empty()) return BankNumberOutcome::kNoNumber;

  const std::string digits = KeepChars(text, DigitChars);
  const double number = TextToReal(digits.substr(0, 10));
  std::uint8_t check = TextToByte(digits.size() > 10 ? digits.substr(10, 2) : std::string());
  if (check == 97) check = 0;

  // The quotient is taken as a double and cut toward zero; ten digits keep
  // it far inside the exact range of a double.
  const double quotient = std::trunc(number / 97.0);
  const double remainder = number - 97.0 * quotient;
  return std::fabs(remainder - check) < 0.01 ? BankNumberOutcome::kValid
                                             : BankNumberOutcome::kInvalid;
}

}  // namespace kit
