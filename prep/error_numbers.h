// The error numbers the run tells apart that not every system has: Windows
// knows no disk quota and no missing medium. Where one is missing it stands
// for a negative number, which no call ever leaves in errno, so that one
// table of errors serves every system.
#pragma once

#include <cerrno>

namespace kit::prep {

#ifdef EDQUOT
inline constexpr int kQuotaExceeded = EDQUOT;
#else
inline constexpr int kQuotaExceeded = -1;
#endif

#ifdef ENOMEDIUM
inline constexpr int kNoMedium = ENOMEDIUM;
#else
inline constexpr int kNoMedium = -2;
#endif

}  // namespace kit::prep
