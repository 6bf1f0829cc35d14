// A Bill as both settlement files hold it, Kolvander's Afre99.dta and the
// transfer file WinAfrek.dta: the same nine fields, written here once; each
// file's header says where they stand.
#pragma once

#include <cstddef>
#include <tuple>

#include "transfer/field_table.h"

namespace kit::bill {

// The offsets (and text rooms) of the fields in one file.
struct Places {
  std::size_t cus_no, date, total, paid, on, bill_no, invoice_no;
  std::size_t spare, spare_room;
  std::size_t period, period_room, period_read;  // the decoder keeps period_read characters
};

// The field table of a bill record type (afre::Record or winafrek::Record,
// whose members have the same names) with its fields at `at`.
template <class Record>
constexpr auto Fields(const Places& at) {
  return std::tuple{fields::Int32(&Record::cus_no, at.cus_no),
                    fields::Int32(&Record::date, at.date),
                    fields::Int32(&Record::total, at.total),
                    fields::Int32(&Record::paid, at.paid),
                    fields::Int32(&Record::on, at.on),
                    fields::Int32(&Record::bill_no, at.bill_no),
                    fields::Int32(&Record::invoice_no, at.invoice_no),
                    fields::Text(&Record::spare, at.spare, at.spare_room),
                    fields::Text(&Record::period, at.period, at.period_room, at.period_read)};
}

}  // namespace kit::bill
