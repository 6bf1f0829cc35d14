// Legacy and transfer records as bytes, for building fixture folders and the
// transfer files a run is expected to write.
#pragma once

#include <array>
#include <cstddef>

#include "prep/legacy_afre.h"
#include "prep/legacy_arti.h"
#include "prep/legacy_klan.h"
#include "prep/legacy_rond.h"
#include "tests/prep/scratch_files.h"

namespace kit::prep::testing {

// One legacy record encoded into zero bytes.
template <typename Record>
ByteVector LegacyBytes(const Record& record, std::size_t record_size,
                       void (*encode)(const Record&, MutableBytes)) {
  ByteVector bytes(record_size, 0);
  encode(record, bytes);
  return bytes;
}

inline ByteVector KlanBytes(const klan::Record& r) {
  return LegacyBytes(r, klan::kRecordSize, &klan::EncodeInto);
}
inline ByteVector ArtiBytes(const arti::Record& r) {
  return LegacyBytes(r, arti::kRecordSize, &arti::EncodeInto);
}
inline ByteVector AfreBytes(const afre::Record& r) {
  return LegacyBytes(r, afre::kRecordSize, &afre::EncodeInto);
}
inline ByteVector RondBytes(const rond::Record& r) {
  return LegacyBytes(r, rond::kRecordSize, &rond::EncodeInto);
}

// The bytes of a transfer file as a writer with one buffer for the whole
// file produces them: each record is encoded over the previous one.
template <typename Record, std::size_t kSize, void (*kEncode)(const Record&, MutableBytes)>
class ExpectedTransferFile {
 public:
  ExpectedTransferFile& Add(const Record& record) {
    kEncode(record, buffer_);
    bytes_.insert(bytes_.end(), buffer_.begin(), buffer_.end());
    return *this;
  }
  const ByteVector& bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, kSize> buffer_{};
  ByteVector bytes_;
};

}  // namespace kit::prep::testing
