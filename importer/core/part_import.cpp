// The part import (WinArtik.dta into Parts) and the part check.
#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "importer/core/imports.h"
#include "importer/core/patterns.h"
#include "importer/core/progress_range.h"
#include "importer/core/report_lines.h"
#include "importer/core/transfer_input.h"
#include "importer/core/travin_texts.h"
#include "importer/core/values.h"
#include "transfer/text_order.h"
#include "transfer/win_artik.h"

namespace kit {

namespace {

// A name is imported only when it sorts after 30 blanks, byte by byte as
// unsigned codes (a start of the other sorts first). This skips empty and
// all-blank names, and names whose first non-blank has a code below 32.
bool SortsAfterBlankName(std::string_view name) {
  return SortsAfterBlanks(name, winartik::kNameRoom);
}

// A Week of a part may hold blanks, "/" and digits (weekdays or a date).
bool IsWeekCharacter(char c) { return c == ' ' || c == '/' || (c >= '0' && c <= '9'); }

// A price of a record that is no finite number, found by the import. The
// check reports it: the row holds the value stored in its place, so the
// walk of the table cannot see it.
struct PriceFinding {
  std::int64_t id_no;
  const FindingKind* finding;
};

// The price as the import stores it. NaN and the infinities are no price
// (SQLite would store NaN as an empty column): they are taken as 0, and
// noted with finding. A six-byte real is always finite, so only a damaged
// or foreign transfer file holds them.
double UsablePrice(double price, std::int64_t id_no, const FindingKind& finding,
                   std::vector<PriceFinding>& found) {
  if (std::isfinite(price)) return price;
  found.push_back({id_no, &finding});
  return 0.0;
}

// The fields of a part, found once for a whole import or check.
struct PartFields {
  explicit PartFields(const Table& parts)
      : id_no(parts.FieldOf("IdNo")),
        name(parts.FieldOf("Name")),
        price(parts.FieldOf("Price")),
        new_price(parts.FieldOf("NewPrice")),
        month(parts.FieldOf("Month")),
        week(parts.FieldOf("Week")),
        from(parts.FieldOf("From")),
        not_from(parts.FieldOf("NotFrom")),
        not_until(parts.FieldOf("NotUntil")),
        vat(parts.FieldOf("Vat")),
        on_holidays(parts.FieldOf("OnHolidays")) {}
  Field id_no, name, price, new_price, month, week, from, not_from, not_until, vat, on_holidays;
};

// Fills the row just appended from one record, adding to found the prices
// it could not use. A date that cannot be read throws DateConversionError
// out of here: the import stops at this record.
void FillPartRow(Table& parts, const PartFields& field, std::int64_t id_no,
                 const winartik::Record& part, std::vector<PriceFinding>& found) {
  parts.SetField(field.id_no, id_no);
  parts.SetText(field.name, TrimmedOfControlAndBlanks(part.name));
  parts.SetField(field.price, UsablePrice(part.price, id_no, findings::kPriceNotANumber, found));
  // A new price of 0 is none: the column stays empty.
  const double new_price = UsablePrice(part.new_price, id_no, findings::kNewPriceNotANumber, found);
  if (new_price != 0) parts.SetField(field.new_price, new_price);

  PatternTranslation pattern = TranslatePattern(part.pattern, PatternVariant::kStrict, id_no);
  if (pattern.month) parts.SetText(field.month, *pattern.month);
  if (pattern.week) parts.SetText(field.week, *pattern.week);

  SetDdmmyyDateIfAny(parts, field.from, part.from, PatternVariant::kStrict);
  SetDdmmyyDateIfAny(parts, field.not_from, part.not_from, PatternVariant::kStrict);
  SetDdmmyyDateIfAny(parts, field.not_until, part.not_until, PatternVariant::kStrict);

  parts.SetField(field.vat, std::int64_t{part.vat});
  parts.SetField(field.on_holidays, std::int64_t{part.on_holidays > 0 ? 0 : -1});
}

// The check of the table, after the lines of what the import found (none
// when the check runs alone).
void CheckPartRows(const CheckHost& host, std::span<const PriceFinding> found_on_import) {
  AddCheckHead(host.report, kPartsTitle);
  for (const PriceFinding& found : found_on_import)
    host.report.AddFinding(Finding(*found.finding, found.id_no));
  bool wrote_finding = !found_on_import.empty();

  Table& parts = host.tables.TableOf(RecordKind::kParts);
  std::int64_t rows = parts.RowCount();
  if (rows == 0) {
    if (!wrote_finding) host.report.AddLine(Cp850Text(texts::kNoErrorsFoundParts));
    return;
  }

  host.progress.SetPosition(0);
  host.progress.SetMaximum(ProgressMaximumFor(rows));

  const PartFields field(parts);
  FieldsRead reading(parts, {field.id_no, field.week, field.month, field.not_from, field.not_until,
                             field.new_price, field.from});
  for (parts.First(); !parts.Eof(); parts.Next()) {
    host.progress.Step();
    const FindingKind* finding = nullptr;
    // Every repair of a row is made; the line names the last one found.
    auto repair = [&](const FindingKind& kind, Field repaired, const FieldValue& value) {
      finding = &kind;
      parts.Edit();
      parts.SetField(repaired, value);
    };

    std::string week = ValueToText(parts.GetField(field.week));
    if (week.empty()) {
      if (ValueToText(parts.GetField(field.month)).empty())
        repair(findings::kPartWeekAndMonthEmpty, field.week, std::string("1"));
    } else if (!std::all_of(week.begin(), week.end(), IsWeekCharacter)) {
      repair(findings::kPartWeekBadCharacter, field.week, std::string("1"));
    }

    // An empty date ranks below every date: a period without an end goes.
    if (CompareValues(parts.GetField(field.not_from), parts.GetField(field.not_until)) ==
        std::partial_ordering::greater) {
      repair(findings::kNotFromAfterNotUntil, field.not_from, Null{});
      parts.SetField(field.not_until, Null{});
    }

    if (ValueToReal(parts.GetField(field.new_price)) > 0 &&
        ValueToDay(parts.GetField(field.from)) == 0)
      repair(findings::kNewPriceWithoutFrom, field.new_price, Null{});
    // NewPrice read again: the repair above may just have emptied it.
    if (ValueToReal(parts.GetField(field.new_price)) == 0 &&
        ValueToDay(parts.GetField(field.from)) > 0)
      repair(findings::kFromWithoutNewPrice, field.from, Null{});

    if (finding) {
      host.report.AddFinding(Finding(*finding, ValueToInt(parts.GetField(field.id_no))));
      wrote_finding = true;
    }
  }

  if (!wrote_finding) host.report.AddLine(Cp850Text(texts::kNoErrorsFoundParts));
  host.progress.SetPosition(0);
}

}  // namespace

void ImportParts(const ImportHost& host) {
  TransferFile file;
  if (!file.Open(host, winartik::kFileName, winartik::kRecordSize)) return;

  host.progress.SetMaximum(file.ProgressMaximum());
  host.progress.SetPosition(0);

  Table& parts = host.tables.TableOf(RecordKind::kParts);
  const PartFields fields(parts);
  std::vector<PriceFinding> price_findings;
  while (file.HasRecord()) {
    std::int64_t id_no = file.Position();
    winartik::Record part = winartik::Decode(file.ReadNext());
    host.progress.Step();
    if (!SortsAfterBlankName(part.name)) continue;
    // Always a new row: filling the current row in place could overwrite a
    // row the user typed into a table that already holds rows.
    parts.Append();
    FillPartRow(parts, fields, id_no, part, price_findings);
  }
  parts.Post();
  file.Close();
  host.progress.SetPosition(0);
  AddCountLine(host.report, parts.RowCount(), kPartsTitle);
  CheckPartRows(host, price_findings);
}

void CheckParts(const CheckHost& host) { CheckPartRows(host, {}); }

}  // namespace kit
