/*
 * Checks how a failed file operation becomes a DOS run-time error. A table pairs an operation and
 * an I/O status with the number expected from ErrorNumber, and a parameterized test runs once for
 * each row. A separate test checks FileFailure, whose message puts the file name and the reason
 * next to that number.
 */
#include "prep/run_time_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "prep/error_numbers.h"

namespace kit::prep {
namespace {

struct ErrorCase {
  FileOperation op;
  IoStatus status;
  int number;
};

class ErrorNumberTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorNumberTest, IsTheDosNumberThatFits) {
  const ErrorCase& c = GetParam();
  EXPECT_EQ(ErrorNumber(c.op, c.status), c.number);
}

using Op = FileOperation;
using Kind = IoStatus::Kind;

// The operation counts as well as the errno: ENOENT gives 3 for a create but 2 for a read, and EIO
// gives 161 for a read but 160 for a short write. A short write gives 101 when no errno came with
// it or when the errno tells of a lack of room.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorNumberTest,
    ::testing::Values(ErrorCase{Op::kRead, {Kind::kShortRead, 0}, 100},
                      ErrorCase{Op::kWrite, {Kind::kShortWrite, 0}, 101},
                      ErrorCase{Op::kWrite, {Kind::kShortWrite, ENOSPC}, 101},
                      ErrorCase{Op::kWrite, {Kind::kShortWrite, EFBIG}, 101},
                      ErrorCase{Op::kWrite, {Kind::kShortWrite, kQuotaExceeded}, 101},
                      ErrorCase{Op::kCloseWritten, {Kind::kOsError, ENOSPC}, 101},
                      ErrorCase{Op::kCreate, {Kind::kOsError, EROFS}, 150},
                      ErrorCase{Op::kCreate, {Kind::kOsError, EACCES}, 5},
                      ErrorCase{Op::kCreate, {Kind::kOsError, EISDIR}, 5},
                      ErrorCase{Op::kCreate, {Kind::kNotRegularFile, 0}, 5},
                      ErrorCase{Op::kCreate, {Kind::kLink, 0}, 5},
                      ErrorCase{Op::kCreate, {Kind::kOsError, ENOENT}, 3},
                      ErrorCase{Op::kRead, {Kind::kOsError, ENOENT}, 2},
                      ErrorCase{Op::kCreate, {Kind::kOsError, ENAMETOOLONG}, 3},
                      ErrorCase{Op::kCreate, {Kind::kOsError, EMFILE}, 4},
                      ErrorCase{Op::kRead, {Kind::kOsError, EIO}, 161},
                      ErrorCase{Op::kWrite, {Kind::kShortWrite, EIO}, 160},
                      ErrorCase{Op::kCreate, {Kind::kOsError, EOVERFLOW}, 199}));

TEST(FileFailure, NamesTheNumberTheFileAndTheReason) {
  const RunTimeError error = FileFailure(Op::kRead, {Kind::kShortRead, 0}, "/x/Klan.dta");
  EXPECT_EQ(error.number(), 100);
  // The whole text is compared, so a changed word in the message fails here even when the number
  // stays right.
  EXPECT_STREQ(error.what(),
               "Runtime error 100: short read in /x/Klan.dta: the file ends in a partial record");
  EXPECT_STREQ(FileFailure(Op::kCreate, IoStatus::Os(EROFS), "/a/WinAbon.dta").what(),
               "Runtime error 150: cannot create /a/WinAbon.dta: the disk is write-protected "
               "(read-only file system)");
}

}  // namespace
}  // namespace kit::prep
