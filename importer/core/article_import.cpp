// The article import (WinArtik.dta into Parts) and the article check.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "imports.h"
#include "patterns.h"
#include "progress_range.h"
#include "report_lines.h"
#include "text_order.h"
#include "transfer_input.h"
#include "values.h"
#include "win_artik.h"

namespace kit {

namespace {

constexpr std::string_view kCleanLine = "Geen fouten gevonden";

constexpr std::string_view kWeekAndMonthEmpty =
    "[Week] en [Maand] waren beiden leeg!, [Week] geladen met 1";
constexpr std::string_view kWeekBadCharacter =
    "Niet toegelaten karakter in [Week], [Week] geladen met 1";
constexpr std::string_view kNotFromAfterNotUntil =
    "[NietVan] was later dan [NietTot]!, beiden leeg gemaakt";
constexpr std::string_view kNewPriceWithoutFrom =
    "[Niewepriis] ingevuld maar [Vanaf] niet!, [Nieuwe prijs]leeggemaakt";
constexpr std::string_view kFromWithoutNewPrice =
    "[Nieweprijs] niet ingevuld maar [Vanaf] wel! [Vanaf] leeggemaakt";

// A name is imported only when it sorts after 30 blanks, byte by byte as
// unsigned codes (a start of the other sorts first). This skips empty and
// all-blank names, and names whose first non-blank has a code below 32.
bool SortsAfterBlankName(std::string_view name) {
  return SortsAfterBlanks(name, winartik::kNameRoom);
}

// A Week of an article may hold blanks, "/" and digits (weekdays or a date).
bool IsWeekCharacter(char c) { return c == ' ' || c == '/' || (c >= '0' && c <= '9'); }

// Fills the row just appended from one record. A date that cannot be read
// throws DateConversionError out of here: the import stops at this record.
void FillArticleRow(Table& parts, std::int64_t id_no, const winartik::Record& article) {
  parts.SetField("IdNo", id_no);
  parts.SetField("Name", TrimControlAndBlanks(article.name));
  parts.SetField("Price", article.price);
  if (article.new_price != 0) parts.SetField("NewPrice", article.new_price);

  PatternTranslation pattern = TranslatePattern(article.pattern, PatternVariant::kArticle, id_no);
  if (pattern.month) parts.SetField("Month", *pattern.month);
  if (pattern.week) parts.SetField("Week", *pattern.week);

  SetDdmmyyDateIfAny(parts, "From", article.from, PatternVariant::kArticle);
  SetDdmmyyDateIfAny(parts, "NotFrom", article.not_from, PatternVariant::kArticle);
  SetDdmmyyDateIfAny(parts, "NotUntil", article.not_until, PatternVariant::kArticle);

  parts.SetField("Vat", std::int64_t{article.vat});
  parts.SetField("OnHolidays", std::int64_t{article.on_holidays > 0 ? 0 : -1});
}

}  // namespace

void ImportArticles(ImportHost& host) {
  TransferFile file;
  if (!file.Open(host, winartik::kFileName, winartik::kRecordSize)) return;

  host.SetProgressMaximum(file.ProgressMaximum());
  host.SetProgressPosition(0);

  Table& parts = host.TableOf(RecordKind::kArticles);
  {
    DisplaySuspension quiet(parts);
    while (file.HasRecord()) {
      std::int64_t id_no = file.Position();
      winartik::Record article = winartik::Decode(file.ReadNext());
      host.StepProgress();
      if (!SortsAfterBlankName(article.name)) continue;
      // Always a new row: filling the current row in place could overwrite a
      // row the user typed into a table that already holds rows.
      parts.Append();
      FillArticleRow(parts, id_no, article);
    }
    parts.Post();
    file.Close();
    host.SetProgressPosition(0);
    AddCountLine(host, parts.RowCount(), kArticlesTitle);
  }
  CheckArticles(host);
  host.RefreshButtons(RecordKind::kArticles);
}

void CheckArticles(ImportHost& host) {
  AddCheckHead(host, kArticlesTitle);
  Table& parts = host.TableOf(RecordKind::kArticles);
  std::int64_t rows = parts.RowCount();
  if (rows == 0) {
    host.AddReportLine(kCleanLine);
    return;
  }

  DisplaySuspension quiet(parts);
  bool wrote_finding = false;
  host.SetProgressPosition(0);
  host.SetProgressMaximum(ProgressMaximumFor(rows));

  for (parts.First(); !parts.Eof(); parts.Next()) {
    host.StepProgress();
    std::string_view finding;
    // Every repair of a row is made; the line names the last one found.
    auto repair = [&](std::string_view text, std::string_view field, const FieldValue& value) {
      finding = text;
      parts.Edit();
      parts.SetField(field, value);
    };

    std::string week = ValueToText(parts.GetField("Week"));
    if (week.empty()) {
      if (ValueToText(parts.GetField("Month")).empty())
        repair(kWeekAndMonthEmpty, "Week", std::string("1"));
    } else if (!std::all_of(week.begin(), week.end(), IsWeekCharacter)) {
      repair(kWeekBadCharacter, "Week", std::string("1"));
    }

    // An empty date ranks below every date: a period without an end goes.
    if (CompareValues(parts.GetField("NotFrom"), parts.GetField("NotUntil")) ==
        std::partial_ordering::greater) {
      repair(kNotFromAfterNotUntil, "NotFrom", Null{});
      parts.SetField("NotUntil", Null{});
    }

    if (ValueToReal(parts.GetField("NewPrice")) > 0 && ValueToDay(parts.GetField("From")) == 0)
      repair(kNewPriceWithoutFrom, "NewPrice", Null{});
    // NewPrice read again: the repair above may just have emptied it.
    if (ValueToReal(parts.GetField("NewPrice")) == 0 && ValueToDay(parts.GetField("From")) > 0)
      repair(kFromWithoutNewPrice, "From", Null{});

    if (!finding.empty()) {
      host.AddReportLine(FindingLine(parts.GetField("IdNo"), " " + std::string(finding)));
      wrote_finding = true;
    }
  }

  if (!wrote_finding) host.AddReportLine(kCleanLine);
  host.SetProgressPosition(0);
}

}  // namespace kit
