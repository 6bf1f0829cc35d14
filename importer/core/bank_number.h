// The modulo-97 test of a 12-digit Belgian bank account number.
#pragma once

#include "importer/core/field_value.h"

namespace kit {

enum class BankNumberOutcome { kNoNumber, kValid, kInvalid };

// No number for Null or an empty text. Otherwise only the digits count: the
// first ten, read as one number, must leave the remainder given by digits 11
// and 12 on division by 97, where 97 stands for remainder 0. A text without
// any digit therefore passes (0 leaves 0); a text of ten digits has check
// digits 0.
[[nodiscard]] BankNumberOutcome TestBankNumber(const FieldValue& bank_no);

}  // namespace kit
