// The window (the form ForOmv): how it starts, its controls, its buttons and what they
// run, on a real Mardo.db with the boxes answered by the test.
#include "importer/gui/for_omv.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>
#include <fstream>

#include "importer/app/help_text.h"
#include "importer/app/progress_state.h"
#include "importer/core/record_kinds.h"
#include "importer/gui/dialogs.h"
#include "importer/gui/grid_model.h"
#include "tests/gui/gui_test_support.h"

namespace kit {
namespace {

using testing::FakeDialogs;
using testing::InsertRows;
using testing::OtherProgram;
using testing::TempMardo;

// Each byte becomes one character (Latin-1), so an accented UTF-8 literal would come out as two
// wrong characters. Texts such as "Café" are therefore written as QStringLiteral(u"...") in the
// tests below.
QString Q(const char* latin1) { return QString::fromLatin1(latin1); }

class ForOmvTest : public ::testing::Test {
 protected:
  // The declaration order matters: the window is handed references to the database and the
  // dialogs, and members are destroyed in reverse order, so what it refers to outlives it.
  TempMardo folder;
  FakeDialogs dialogs;
  std::unique_ptr<MardoDatabase> db;
  std::unique_ptr<ImportWindow> window;

  // Opens the database (with the rows put there before) and shows the window.
  ImportWindow& Show() {
    // The database must be open before the window is built on it. Each test calls Show() once; a
    // second call would replace the database while the first window still refers to it.
    db = folder.Open();
    window = std::make_unique<ImportWindow>(*db, dialogs);
    window->show();
    return *window;
  }
  void TearDown() override {
    // The window goes before the database it was built on.
    window.reset();
    db.reset();
  }
  // Asks the file through an OtherProgram rather than through the window's own database, so the
  // number is what another reader of Mardo.db finds. It comes back as text, hence comparisons with
  // "3" and not 3.
  std::string Count(const char* table) {
    return OtherProgram(folder.db_path())
        .Value(std::string("SELECT COUNT(*) FROM \"") + table + "\"");
  }
  QStringList ReportLines() {
    // Flushed first, so that lines the window has taken but not yet put into the text area are
    // read too. An empty report gives a list with one empty string, not an empty list.
    window->FlushReport();
    return Area("RicAut")->toPlainText().split(u'\n');
  }

  // The window's controls by their names.
  QWidget* Widget(const char* name) { return ControlOf<QWidget>(*window, name); }
  QPushButton* Button(const char* name) { return ControlOf<QPushButton>(*window, name); }
  QComboBox* PickList(const char* name) { return ControlOf<QComboBox>(*window, name); }
  QLineEdit* Edit(const char* name) { return ControlOf<QLineEdit>(*window, name); }
  QPlainTextEdit* Area(const char* name) { return ControlOf<QPlainTextEdit>(*window, name); }
  QTableView* Grid(const char* name) { return ControlOf<QTableView>(*window, name); }
  GridModel* Source(const char* name) { return ControlOf<GridModel>(*window, name); }
  QTabWidget* Tabs() { return ControlOf<QTabWidget>(*window, "PacOmv"); }
  QProgressBar* Bar() { return ControlOf<QProgressBar>(*window, "PbaAlg"); }
  // The window shown on its tab "Ronden".
  void ShowRounds() {
    Show();
    Tabs()->setCurrentWidget(Widget("TasRou"));
    testing::HandlePendingEvents();
  }
  // The rounds as another program reads them: "IdNo:CusNo,..." in key order.
  static std::string RoundsStored(OtherProgram& other) {
    return other.Value(
        "SELECT group_concat(\"IdNo\" || ':' || \"CusNo\") FROM "
        "(SELECT * FROM \"Rounds\" ORDER BY \"Key\")");
  }
  // The IdNo a grid's data source shows in a row.
  QString IdNoShown(const char* source, int row) {
    GridModel& model = *Source(source);
    return model.data(model.index(row, model.ColumnOf("IdNo"))).toString();
  }
};

TEST_F(ForOmvTest, StartsOnHelpAtFiveFiveWithEachTabsButtonsFromItsRowCount) {
  // The rows go in before the window opens, because the test looks at the buttons as they stand
  // right after opening. Articles, subscriptions and rounds are left without rows on purpose.
  InsertRows(folder.db_path(), "Customers", 1);
  InsertRows(folder.db_path(), "Bills", 2);
  ImportWindow& w = Show();
  EXPECT_EQ(Tabs()->currentWidget(), Widget("Help"));
  EXPECT_EQ(w.pos(), QPoint(5, 5));
  // The rule behind the table: an import button is enabled when its table is empty, the emptying
  // and check buttons when it has rows. One customer thus gives false, true, true and no articles
  // give true, false, false. The last three buttons are enabled whatever the tables hold.
  const std::pair<const char*, bool> expected[] = {
      {"ButOmvC", false}, {"ButEmpC", true},  {"ButTesC", true},   // one customer
      {"ButOmvP", true},  {"ButEmpP", false}, {"ButTesP", false},  // no articles
      {"ButOmvS", true},  {"ButEmpS", false}, {"ButTesS", false},  // no subscriptions
      {"ButOmvB", false}, {"ButEmpB", true},                       // two settlements
      {"ButOmvR", true},  {"ButEmpR", false},                      // no rounds
      {"ButAut", true},   {"ButPri", true},   {"ButPriH", true},
  };
  for (const auto& [button, enabled] : expected)
    EXPECT_EQ(Button(button)->isEnabled(), enabled) << button;
}

// What a push button's style keeps free around its caption, its frame and
// margins, as the style sizes a button to show a caption whole; the least
// width it gives any button with a caption left aside. (Its contents
// rectangle, inside the frame only, lets a caption run into the frame.)
int PaddingAroundCaption(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  constexpr int kWide = 1000;  // beyond the least width
  const QSize caption(kWide, button.fontMetrics().height());
  return button.style()
             ->sizeFromContents(QStyle::CT_PushButton, &option, caption, &button)
             .width() -
         kWide;
}

TEST_F(ForOmvTest, EveryCaptionShowsWholeInTheFontItIsDrawnIn) {
  ImportWindow& w = Show();
  // The design's fonts, or where the platform lacks them, their metric twin.
  for (const QFont& font : {w.font(), Area("RicAut")->font()}) {
    const QString used = QFontInfo(font).family();
    if (used != font.family()) {
      EXPECT_EQ(used, Q("Liberation Sans")) << font.family().toStdString();
    }
  }
  // Each tab as the user opens it: the captions on it and around it.
  for (int tab = 0; tab < Tabs()->count(); ++tab) {
    SCOPED_TRACE(Tabs()->tabText(tab).toStdString());
    Tabs()->setCurrentIndex(tab);
    testing::HandlePendingEvents();
    for (QPushButton* button : w.findChildren<QPushButton*>()) {
      // Not the tab bar's scroll arrows, nor a button of another tab.
      if (button->text().isEmpty() || !button->isVisible()) continue;
      const int caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
      EXPECT_LE(caption + PaddingAroundCaption(*button), button->width())
          << button->text().toStdString() << ": " << caption << " pixels";
    }
    for (QLabel* label : w.findChildren<QLabel*>()) {
      if (!label->isVisible()) continue;
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                label->contentsRect().width())
          << label->text().toStdString();
      EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()))
          << label->text().toStdString();
    }
  }
  QTabBar* tabs = Tabs()->tabBar();
  for (int tab = 0; tab < tabs->count(); ++tab) {
    const QRect rect = tabs->tabRect(tab);
    EXPECT_TRUE(tabs->rect().contains(rect))
        << tabs->tabText(tab).toStdString() << ": the tabs need scrolling";
    EXPECT_LE(tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)), rect.width())
        << tabs->tabText(tab).toStdString();
  }
  // A closed combo may cut a long item; its list shows each whole.
  for (QComboBox* combo : {PickList("CobWer"), PickList("CobWen")}) {
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    for (int item = 0; item < combo->count(); ++item)
      EXPECT_LE(list->fontMetrics().horizontalAdvance(combo->itemText(item)),
                list->viewport()->width())
          << combo->itemText(item).toStdString();
    combo->hidePopup();
  }
}

TEST_F(ForOmvTest, ScreenReadersMeetAWindowNamedByItsTitle) {
  ImportWindow& w = Show();
  // The interface belongs to Qt's accessibility cache, so the test does not delete it. The
  // assertion below ends the test before a null pointer would be followed.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), Q("Kolvander/Mardo"));
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Button("ButAut"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(QAccessible::Name), Q("Alle bestanden importeren"));
}

TEST_F(ForOmvTest, EveryControlHasItsPlaceSizeAndCaption) {
  ImportWindow& w = Show();
  EXPECT_EQ(w.windowTitle(), Q("Kolvander/Mardo"));
  EXPECT_EQ(w.size(), QSize(726, 516));
  // This is the family asked for, so the check holds also on a machine that draws the text in a
  // replacement font.
  EXPECT_EQ(w.font().family(), Q("MS Sans Serif"));
  EXPECT_EQ(w.font().pointSize(), 8);
  EXPECT_EQ(Area("RicAut")->font().family(), Q("Arial"));
  EXPECT_EQ(Area("RicAut")->font().pointSize(), 8);

  struct Place {
    const char* name;
    QRect geometry;
    const char* caption;  // nullptr: none to check
  };
  // Positions are relative to each control's parent, which is why controls on different tabs have
  // nearly the same ones. The first three fill the window from top to bottom without a gap: 41 +
  // 462 + 13 = 516, the window's height.
  const Place places[] = {
      {"Panel7", {0, 0, 726, 41}, nullptr},
      {"PacOmv", {0, 41, 726, 462}, nullptr},
      {"PbaAlg", {0, 503, 726, 13}, nullptr},
      {"EdiPre", {4, 16, 167, 21}, "C:\\Zarp\\"},
      {"CobWer", {9, 16, 78, 21}, nullptr},
      {"CobWen", {100, 16, 82, 21}, nullptr},
      {"EdiTer", {191, 15, 40, 21}, "14"},
      {"ButOmvC", {237, 13, 118, 25}, "Importeren en Testen"},
      {"ButEmpC", {366, 13, 51, 25}, "Ledigen"},
      {"ButTesC", {430, 13, 97, 25}, "Test en rappoteer"},
      {"ButOmvP", {13, 8, 109, 25}, "Importeren en testen"},
      {"ButEmpP", {131, 8, 51, 25}, "Ledigen"},
      {"ButTesP", {189, 9, 95, 23}, "Test en rapporteer"},
      {"ButOmvS", {8, 8, 105, 25}, "Importeren en testen"},
      {"ButEmpS", {123, 9, 61, 25}, "Ledigen"},
      {"ButTesS", {195, 9, 101, 25}, "Test en rapporteer"},
      {"ButOmvB", {12, 8, 68, 25}, "Importeren"},
      {"ButEmpB", {104, 8, 49, 25}, "Ledigen"},
      {"ButOmvR", {13, 8, 68, 25}, "Importeren"},
      {"ButEmpR", {99, 8, 53, 25}, "Ledigen"},
      {"ButAut", {12, 8, 139, 25}, "Alle bestanden importeren"},
      {"ButPri", {312, 8, 75, 25}, "Afdrukken"},
      {"ButPriH", {272, 16, 75, 25}, "Afdrukken"},
  };
  for (const Place& p : places) {
    auto* control = w.findChild<QWidget*>(Q(p.name));
    // Stops the whole test, since the lines after it use the control.
    ASSERT_NE(control, nullptr) << p.name;
    EXPECT_EQ(control->geometry(), p.geometry) << p.name;
    if (!p.caption) continue;
    QString text;
    // A caption is a button's text or the starting content of an edit field. For a control of
    // another type both casts give null and the text stays empty, so such a control needs nullptr
    // as its caption in the table.
    if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text();
    EXPECT_EQ(text, Q(p.caption)) << p.name;
  }
  const std::pair<const char*, QPoint> labels[] = {{"Map van Kolvander?", {4, 3}},
                                                   {"Waar", {11, 4}},
                                                   {"Wanneer", {103, 4}},
                                                   {"Termijn", {192, 0}}};
  // The labels are looked up by their text, not by an object name; the text must match exactly,
  // and the first label with it is the one whose position is checked.
  const QList<QLabel*> found = w.findChildren<QLabel*>();
  for (const auto& label : labels) {
    const QString text = Q(label.first);
    auto it =
        std::find_if(found.begin(), found.end(), [&](QLabel* l) { return l->text() == text; });
    ASSERT_NE(it, found.end()) << label.first;
    EXPECT_EQ((*it)->pos(), label.second) << label.first;
  }
  // The panel of the tab "Help" has no name: it is the first control of its page.
  QWidget* help_panel = Widget("Help")->layout()->itemAt(0)->widget();
  const std::pair<QWidget*, int> panels[] = {{Widget("Panel6"), 40}, {Widget("Panel1"), 41},
                                             {Widget("Panel3"), 41}, {Widget("Panel2"), 41},
                                             {Widget("Panel4"), 41}, {Widget("Panel8"), 53},
                                             {help_panel, 50}};
  for (const auto& [panel, height] : panels) EXPECT_EQ(panel->height(), height);

  const char* const tabs[] = {"Klanten", "Artikels",  "Abonnementen", "Afrekeningen",
                              "Ronden",  "Automatic", "Help"};
  ASSERT_EQ(Tabs()->count(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Tabs()->tabText(i), Q(tabs[i]));

  for (QWidget* child : w.findChildren<QWidget*>()) {
    // Qt makes helper widgets of its own, such as viewports and scroll bar containers, without a
    // name or with one beginning with "qt_". They are left out; a named control must have a name
    // for screen readers as well.
    if (child->objectName().isEmpty() || child->objectName().startsWith(u"qt_")) continue;
    EXPECT_FALSE(child->accessibleName().isEmpty()) << child->objectName().toStdString();
  }
  // An edit field or pick list has no caption of its own, so it is announced with the text of the
  // label that goes with it.
  EXPECT_EQ(Edit("EdiTer")->accessibleName(), Q("Termijn"));
  EXPECT_EQ(PickList("CobWen")->accessibleName(), Q("Wanneer"));
}

TEST_F(ForOmvTest, ThePickListsOfferOnlyTheirItemsAndStartEmpty) {
  ImportWindow& w = Show();
  const char* const when[] = {"7 dagen",   "14 dagen",         "21 dagen",     "28 dagen",
                              "Maand",     "Einde maand",      "Twee maanden", "Einde pare maanden",
                              "Trimester", "Einde  Trimester", "Semester",     "Einde semester",
                              "Jaar",      "Einde jaar"};
  ASSERT_EQ(PickList("CobWen")->count(), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(PickList("CobWen")->itemText(i), Q(when[i]));
  ASSERT_EQ(PickList("CobWer")->count(), 4);
  EXPECT_EQ(PickList("CobWer")->itemText(1), Q("Domiciliering"));
  for (QComboBox* list : {PickList("CobWer"), PickList("CobWen")}) {
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->currentText(), QString());
  }
  EXPECT_EQ(w.Settings().when_text, Cp850Text(""));
  EXPECT_EQ(w.Settings().when_no, 0);
  PickList("CobWen")->setCurrentIndex(9);
  EXPECT_EQ(w.Settings().when_text, Cp850Text("Einde  Trimester"));
  EXPECT_EQ(w.Settings().when_no, 10);
}

TEST_F(ForOmvTest, TheHelpTextHasItsEightyNineLines) {
  Show();
  const QTextDocument& help = *Area("RicHel")->document();
  // The count is asserted before the loop because the loop indexes both the document and
  // HelpLines() up to 88.
  ASSERT_EQ(help.blockCount(), 89);
  for (int i = 0; i < 89; ++i)
    EXPECT_EQ(help.findBlockByNumber(i).text(), Q(HelpLines()[i])) << i + 1;
  // The loop above compares the window with the program's own list, and would also pass if that
  // list were changed. These lines are spelled out here to pin the content itself. Block numbers
  // start at 0, so block 33 is the 34th line.
  EXPECT_EQ(help.findBlockByNumber(0).text(),
            Q("Enkel geschikt voor het Importeren van de gegevens uit Kolvander v2.4x"));
  EXPECT_EQ(help.findBlockByNumber(33).text(), QString(123, u'-'));
  EXPECT_EQ(
      help.findBlockByNumber(34).text(),
      Q("Na het importeren wordt het Tabblad Automatic uitgebreid met een verslag over het "));
  EXPECT_EQ(help.findBlockByNumber(39).text(), QString(123, u'-'));
  EXPECT_EQ(help.findBlockByNumber(42).text(), QString(43, u'='));
  EXPECT_EQ(help.findBlockByNumber(87).text(),
            Q("Vergeet niet het verslag bij het Tabblad Automatic af te drukken en te na te zien "
              "in Mardo."));
  // The last block is empty: the text ends in a line break, and Qt counts the empty paragraph
  // behind it as a block.
  EXPECT_EQ(help.findBlockByNumber(88).text(), QString());
  for (QPlainTextEdit* area : {Area("RicHel"), Area("RicAut")}) {
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
}

TEST_F(ForOmvTest, EmptyingAnsweredNoChangesNothing) {
  InsertRows(folder.db_path(), "Rounds", 2);
  Show();
  // Set before the click, because the box is answered while click() is still running.
  dialogs.confirm_answer = false;
  Button("ButEmpR")->click();
  // Comparing the whole list also shows that the question was asked exactly once.
  EXPECT_EQ(dialogs.confirmations, std::vector<QString>{Q("Confirm|Bestand ledigen")});
  EXPECT_EQ(Count("Rounds"), "2");
  // The table still has its two rows, so its import stays closed.
  EXPECT_FALSE(Button("ButOmvR")->isEnabled());
  EXPECT_TRUE(Button("ButEmpR")->isEnabled());
}

TEST_F(ForOmvTest, EmptyingAnsweredYesEmptiesTheTableAndEnablesItsImport) {
  // More rows than the grid reads at once, some of them read.
  InsertRows(folder.db_path(), "Customers", 1000);
  ImportWindow& w = Show();
  ASSERT_EQ(Source("DasCus")->rowCount(), 1000);
  // Makes the grid read and keep some rows, so that the count of 0 further down also shows that
  // rows already read are dropped.
  ASSERT_EQ(IdNoShown("DasCus", 0), Q("1"));
  dialogs.confirm_answer = true;
  Button("ButEmpC")->click();
  // Three views of the same table have to agree after the emptying: the file, the window's table
  // object and the grid's source.
  EXPECT_EQ(Count("Customers"), "0");
  EXPECT_EQ(w.TableOf(RecordKind::kCustomers).RowCount(), 0);
  EXPECT_EQ(Source("DasCus")->rowCount(), 0);
  EXPECT_TRUE(Button("ButOmvC")->isEnabled());
  EXPECT_FALSE(Button("ButEmpC")->isEnabled());
  EXPECT_FALSE(Button("ButTesC")->isEnabled());
  EXPECT_EQ(Area("RicAut")->toPlainText(), QString());
  EXPECT_TRUE(dialogs.messages.empty());
}

// The automatic import's three settings, each left empty in turn.
struct MissingSetting {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // characters GoogleTest allows in a name, hence no blanks.
  const char* what;
  // List indexes counting from 0, with -1 for nothing chosen.
  int where_index, when_index;
  const char* term;
};

class AutomaticImportSettings : public ForOmvTest,
                                public ::testing::WithParamInterface<MissingSetting> {};

TEST_P(AutomaticImportSettings, AMissingOneStopsItWithItsMessage) {
  Show();
  Edit("EdiPre")->setText(QPath(folder) + u'/');
  PickList("CobWer")->setCurrentIndex(GetParam().where_index);
  PickList("CobWen")->setCurrentIndex(GetParam().when_index);
  Edit("EdiTer")->setText(Q(GetParam().term));
  Tabs()->setCurrentWidget(Widget("TasCus"));
  Button("ButAut")->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], Q("[Waar], [Wanneer] of [Termijn] in Klanten niet ingevuld\n\r"
                                   "Invullen en herbeginnen"));
  EXPECT_EQ(dialogs.message_kinds, std::vector{MessageKind::kWarning});
  EXPECT_EQ(Area("RicAut")->toPlainText(), QString());
  EXPECT_EQ(Tabs()->currentWidget(), Widget("TasCus"));
}

// Each case leaves out one setting and gives the other two: index 0 is the first item of its list
// and 4 is "Maand" in the list for Wanneer.
INSTANTIATE_TEST_SUITE_P(Settings, AutomaticImportSettings,
                         ::testing::Values(MissingSetting{"Wanneer", 0, -1, "14"},
                                           MissingSetting{"Waar", -1, 4, "14"},
                                           MissingSetting{"Termijn", 0, 4, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ForOmvTest, AnImportButtonLeavesTheTabAndACheckButtonShowsTheReport) {
  // One article is needed for the second half: on an empty table ButTesP is disabled, and click()
  // on a disabled button does nothing.
  InsertRows(folder.db_path(), "Parts", 1);
  Show();
  Edit("EdiPre")->setText(QPath(folder) + u'/');  // holds no transfer file
  Tabs()->setCurrentWidget(Widget("TasSub"));
  Button("ButOmvS")->click();
  EXPECT_EQ(Tabs()->currentWidget(), Widget("TasSub"));
  // Asserted first because back() may not be called on an empty list.
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.messages.back().startsWith(QPath(folder) + Q("/WinAbon.dta niet te vinden!")))
      << dialogs.messages.back().toStdString();

  Tabs()->setCurrentWidget(Widget("TasPar"));
  // The report is on the tab TasAut, so a check brings that tab to the front, while the import
  // above left the user on the tab of its button.
  Button("ButTesP")->click();
  EXPECT_EQ(Tabs()->currentWidget(), Widget("TasAut"));
  EXPECT_TRUE(ReportLines().contains(Q("Artikels")));
}

TEST_F(ForOmvTest, TheRoundImportFillsTableGridReportAndButtons) {
  // WinRonde.dta: round and customer number, 32 bits each, low byte first.
  auto record = [](int round, int cus_no) {
    // Eight bytes, the round first: round 1 with customer 10 becomes 01 00 00 00 0A 00 00 00.
    // Shifting out the bytes one by one makes the result independent of the machine's byte order.
    std::string r(8, '\0');
    for (int i = 0; i < 4; ++i) {
      r[i] = static_cast<char>((round >> (8 * i)) & 0xFF);
      r[4 + i] = static_cast<char>((cus_no >> (8 * i)) & 0xFF);
    }
    return r;
  };
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // import reads it. Of the four records the one with round 0 gives no row, which is why three are
  // expected below.
  std::ofstream(folder.path() / "WinRonde.dta", std::ios::binary)
      << record(1, 10) << record(1, 11) << record(0, 12) << record(3, 13);
  Show();
  Edit("EdiPre")->setText(QPath(folder) + u'/');
  Tabs()->setCurrentWidget(Widget("TasRou"));
  Button("ButOmvR")->click();

  // The text behind << is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().toStdString();
  EXPECT_EQ(Count("Rounds"), "3");
  EXPECT_EQ(Source("DasRou")->rowCount(), 3);
  EXPECT_EQ(IdNoShown("DasRou", 1), Q("2000020"));
  // The report opens with an empty line, and the line under the heading holds one blank and is not
  // empty. Both are part of what is compared.
  EXPECT_EQ(ReportLines(), (QStringList{"", "Ronden", " ", "3 Ronden geimporteerd"}));
  EXPECT_FALSE(Button("ButOmvR")->isEnabled());
  EXPECT_TRUE(Button("ButEmpR")->isEnabled());
  EXPECT_EQ(Tabs()->currentWidget(), Widget("TasRou"));
  // Drawing is switched off during the import; left off, the grid would stay frozen on screen.
  EXPECT_TRUE(Grid("GrdRon")->updatesEnabled());
}

TEST_F(ForOmvTest, TheAutomaticImportGoesOnPastMissingTransferFiles) {
  // One record: round 2, customer 5. The length 8 is given because the text contains zero bytes,
  // and without it the string would end after the first byte.
  std::ofstream(folder.path() / "WinRonde.dta", std::ios::binary)
      << std::string("\x02\0\0\0\x05\0\0\0", 8);
  Show();
  Edit("EdiPre")->setText(QPath(folder) + u'/');
  PickList("CobWer")->setCurrentIndex(0);
  PickList("CobWen")->setCurrentIndex(0);
  Button("ButAut")->click();
  // One message for each file that is not there, in import order; the round that arrives below
  // shows that none of the four ended the run.
  ASSERT_EQ(dialogs.messages.size(), 4u);  // customers, articles, subscriptions, settlements
  EXPECT_TRUE(dialogs.messages[3].contains(Q("WinAfrek.dta niet te vinden!")));
  EXPECT_EQ(Count("Rounds"), "1");
  EXPECT_EQ(Source("DasRou")->rowCount(), 1);
  EXPECT_EQ(Tabs()->currentWidget(), Widget("Help"));
}

// Three records of each kind's transfer file, each giving one row that its
// check finds nothing wrong with.
void WriteThreeOfEachKind(const std::filesystem::path& folder) {
  // Takes a function that makes record number i, so that one body serves the five record types.
  // The single buffer has the size of one record and is encoded into anew for each of the three.
  auto write = [&folder](const RecordKindInfo& kind, auto record) {
    std::vector<std::uint8_t> bytes(kind.record_size);
    // substr(1) drops the leading backslash of the file name in the table of kinds.
    std::ofstream out(folder / std::string(kind.transfer_file.substr(1)), std::ios::binary);
    for (int i = 1; i <= 3; ++i) {
      EncodeInto(record(i), bytes);  // found by the record's namespace
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
  };
  write(InfoOf(RecordKind::kCustomers), [](int i) {
    winklant::Record r;
    r.name = "Klant " + std::to_string(i);
    r.street = "Kerkstraat";
    return r;
  });
  write(InfoOf(RecordKind::kParts), [](int i) {
    winartik::Record r;
    r.name = "Blad " + std::to_string(i);
    r.pattern = "D1000000";
    return r;
  });
  write(InfoOf(RecordKind::kSubscriptions), [](int i) {
    winabon::Slot slot;
    slot.par_no = 1;
    slot.pattern = "D1000000";
    return winabon::Record{i, {slot}};  // one slot used
  });
  write(InfoOf(RecordKind::kBills), [](int i) {
    winafrek::Record r;
    r.cus_no = i;
    r.period = "010199310199";
    return r;
  });
  write(InfoOf(RecordKind::kRounds), [](int i) {
    winronde::Record r;
    r.round = 1;
    r.cus_no = i;
    return r;
  });
}

// A grid is not redrawn while an operation fills or walks its table: at
// every move of the bar the grid is held and still shows the rows it had.
// Afterwards it shows its table anew, read again only when the table changed.
TEST_F(ForOmvTest, AGridIsHeldWhileAnOperationGoesThroughItsTableAndShownAnewAfter) {
  WriteThreeOfEachKind(folder.path());
  Show();
  Edit("EdiPre")->setText(testing::QPath(folder) + u'/');
  PickList("CobWer")->setCurrentIndex(0);
  PickList("CobWen")->setCurrentIndex(0);
  struct Case {
    const char* button;
    const char* grid;
    const char* source;
    int resets;  // how often the grid's source is read anew afterwards
  } cases[] = {
      {"ButOmvC", "GrdCus", "DasCus", 1}, {"ButTesC", "GrdCus", "DasCus", 0},
      {"ButOmvP", "GrdPar", "DasPar", 1}, {"ButTesP", "GrdPar", "DasPar", 0},
      {"ButOmvS", "GrdSub", "DasSub", 1}, {"ButTesS", "GrdSub", "DasSub", 0},
      {"ButOmvB", "GrdAfr", "DasBil", 1}, {"ButOmvR", "GrdRon", "DasRou", 1},
  };
  // The cases run in order on one window and build on each other: a check button is enabled only
  // after the import before it has filled its table.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    QTableView* grid = Grid(c.grid);
    GridModel* source = Source(c.source);
    // 0 before an import and 3 before a check, given the three records in each file.
    const int rows_before = source->rowCount();
    std::vector<std::pair<bool, int>> at_bar_moves;  // updates enabled, rows shown
    int resets = 0;
    // Runs inside the click, at each change of the bar's value, and so sees the grid in the middle
    // of the operation. It refers to variables of this pass of the loop, so both connections are
    // cut before the pass ends.
    const QMetaObject::Connection moves = QObject::connect(Bar(), &QProgressBar::valueChanged, [&] {
      at_bar_moves.emplace_back(grid->updatesEnabled(), source->rowCount());
    });
    const QMetaObject::Connection reads =
        QObject::connect(source, &QAbstractItemModel::modelReset, [&] { ++resets; });
    ASSERT_TRUE(Button(c.button)->isEnabled());
    Button(c.button)->click();
    QObject::disconnect(moves);
    QObject::disconnect(reads);

    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().toStdString();
    // Without a recorded move the loop below would check nothing and still pass.
    ASSERT_FALSE(at_bar_moves.empty());
    for (const auto& [updates_enabled, rows] : at_bar_moves) {
      EXPECT_FALSE(updates_enabled);
      // During an import this stays 0 although rows are being stored: the source keeps its old
      // view of the table until the operation is over.
      EXPECT_EQ(rows, rows_before);
    }
    EXPECT_TRUE(grid->updatesEnabled());
    EXPECT_EQ(source->rowCount(), 3);
    // An import changed the table, so its source is read anew once, not once per row. A check only
    // reads, and a reset there would be needless work.
    EXPECT_EQ(resets, c.resets);
  }
}

// An import that stops on an error: its grid shows the rows stored so far
// before the message box is up, and the tab's buttons then show those rows:
// "Ledigen" empties them, and the mended file is imported once.
TEST_F(ForOmvTest, AnImportThatStopsShowsItsGridBeforeItsMessageAndItsButtonsTheRowsKept) {
  auto write = [this](const std::vector<winartik::Record>& records) {
    std::vector<std::uint8_t> bytes(winartik::kRecordSize);
    std::ofstream out(folder.path() / "WinArtik.dta", std::ios::binary);
    for (const winartik::Record& r : records) {
      winartik::EncodeInto(r, bytes);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
  };
  winartik::Record good;
  good.name = "Eerste";
  winartik::Record bad;
  bad.name = "Tweede";
  bad.from = 310299;  // no date
  write({good, bad});
  Show();
  Edit("EdiPre")->setText(testing::QPath(folder) + u'/');
  std::vector<std::pair<bool, int>> at_message;
  dialogs.on_message = [&] {
    at_message.emplace_back(Grid("GrdPar")->updatesEnabled(), Source("DasPar")->rowCount());
  };
  Button("ButOmvP")->click();
  EXPECT_EQ(dialogs.messages, std::vector<QString>{Q("'31/02/1999' is not a valid date")});
  EXPECT_EQ(at_message, (std::vector<std::pair<bool, int>>{{true, 1}}));
  EXPECT_EQ(Count("Parts"), "1");
  EXPECT_TRUE(Grid("GrdPar")->updatesEnabled());
  EXPECT_FALSE(Button("ButOmvP")->isEnabled());
  EXPECT_TRUE(Button("ButEmpP")->isEnabled());
  EXPECT_TRUE(Button("ButTesP")->isEnabled());

  dialogs.confirm_answer = true;
  Button("ButEmpP")->click();
  ASSERT_TRUE(Button("ButOmvP")->isEnabled());
  bad.from = 10299;
  write({good, bad});
  Button("ButOmvP")->click();
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(OtherProgram(folder.db_path())
                .Value("SELECT group_concat(\"Name\") FROM (SELECT \"Name\" FROM \"Parts\" "
                       "ORDER BY \"Key\")"),
            "Eerste,Tweede");
  EXPECT_EQ(Source("DasPar")->rowCount(), 2);
}

TEST_F(ForOmvTest, OpensOnAMillionRowsWithoutLoadingThem) {
  InsertRows(folder.db_path(), "Customers", 1000000);
  ImportWindow& w = Show();
  EXPECT_EQ(w.TableOf(RecordKind::kCustomers).RowCount(), 1000000);
  // The source knows the full number of rows, which the scroll bar needs, while it holds fewer
  // than a thousand of them.
  EXPECT_EQ(Source("DasCus")->rowCount(), 1000000);
  EXPECT_LT(Source("DasCus")->CachedRowCount(), 1000u);
  EXPECT_TRUE(Button("ButEmpC")->isEnabled());
  // The grid has to be on the visible tab, since a hidden one is not painted and would read
  // nothing.
  Tabs()->setCurrentWidget(Widget("TasCus"));
  Grid("GrdCus")->scrollToBottom();  // reads the rows at the end only
  testing::HandlePendingEvents();
  EXPECT_EQ(IdNoShown("DasCus", 999999), Q("1000000"));
  // Still under the limit after both ends of the table were visited, so scrolling far does not
  // pull in the rows between.
  EXPECT_LT(Source("DasCus")->CachedRowCount(), 1000u);
}

// A grid reads what it shows and lets go of the database before the window
// waits for input again: another program (Mardo, sqlite3) writes meanwhile,
// whether the grid shows the first rows of its table or its last.
TEST_F(ForOmvTest, AGridOnThousandsOfRowsLeavesOtherProgramsFreeToWrite) {
  InsertRows(folder.db_path(), "Customers", 2000);
  Show();
  Tabs()->setCurrentWidget(Widget("TasCus"));
  testing::HandlePendingEvents();
  GridModel& grid = *Source("DasCus");
  const int id = grid.ColumnOf("IdNo");
  auto shown = [&](int row) { return grid.data(grid.index(row, id)).toString(); };
  ASSERT_EQ(shown(0), Q("1"));

  OtherProgram other(folder.db_path(), 1000);
  other.Exec("INSERT INTO \"Customers\" (\"IdNo\") VALUES (2001)");
  grid.presenter().Show(true);
  ASSERT_EQ(grid.rowCount(), 2001);
  Grid("GrdCus")->scrollToBottom();
  testing::HandlePendingEvents();
  EXPECT_TRUE(Grid("GrdCus")
                  ->visualRect(grid.index(2000, id))
                  .intersects(Grid("GrdCus")->viewport()->rect()));
  EXPECT_EQ(shown(2000), Q("2001"));

  other.Exec("INSERT INTO \"Customers\" (\"IdNo\") VALUES (2002)");
  EXPECT_EQ(db->connection().ActiveStatements(), 0);
}

// The cell editor of a grid, opened on a cell as a double click opens it.
QLineEdit* OpenEditor(QTableView* grid, const QModelIndex& cell) {
  grid->setCurrentIndex(cell);
  grid->edit(cell);
  return qobject_cast<QLineEdit*>(grid->indexWidget(cell));
}

// Closes it as the delegate closes it on Enter: what it holds goes to the model.
void CloseEditor(QTableView* grid, QLineEdit* editor) {
  Q_EMIT grid->itemDelegate()->commitData(editor);
  Q_EMIT grid->itemDelegate()->closeEditor(editor);
  testing::HandlePendingEvents();
}

// The grid painted, which reads what it shows, and its next look at the
// file, after which it follows what another program changed.
void PaintAndFollow(QTableView* grid) {
  grid->viewport()->update();
  testing::LetTheGridsLook();
}

// A text another program stored (Mardo after the migration, any SQLite
// client) shows whole and opens in the editor as it is; closing the editor
// unchanged stores nothing. A changed text is stored, and a character
// Kolvander's code page lacks is refused.
TEST_F(ForOmvTest, AGridShowsAStoredTextAsItIsAndKeepsItsBytes) {
  OtherProgram other(folder.db_path());
  other.Exec(
      "INSERT INTO \"Customers\" (\"IdNo\", \"Name\", \"Street\") "
      "VALUES (1, 'Café € 5 — 中', 'Kerkstraat')");
  // Taken as hex, so that the comparison is of stored bytes and not of characters that may have
  // been converted on the way.
  const std::string name_bytes = other.Value("SELECT hex(\"Name\") FROM \"Customers\"");
  // SQLite changes this number when a different connection commits, so it has to be read twice
  // through the same one. It also reveals a write that stored identical bytes, which the hex
  // comparison cannot.
  const std::string version = other.Value("PRAGMA data_version");
  Show();
  Tabs()->setCurrentWidget(Widget("TasCus"));
  testing::HandlePendingEvents();
  GridModel& model = *Source("DasCus");
  QTableView* grid = Grid("GrdCus");
  const QModelIndex name = model.index(0, model.ColumnOf("Name"));
  const QString stored = QStringLiteral(u"Café € 5 — 中");
  EXPECT_EQ(model.data(name).toString(), stored);

  QLineEdit* editor = OpenEditor(grid, name);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->text(), stored);
  CloseEditor(grid, editor);
  EXPECT_EQ(other.Value("SELECT hex(\"Name\") FROM \"Customers\""), name_bytes);
  EXPECT_EQ(other.Value("PRAGMA data_version"), version);  // nothing was written at all
  EXPECT_EQ(model.data(name).toString(), stored);

  editor = OpenEditor(grid, name);
  ASSERT_TRUE(editor);
  // Each character of the new text exists in code page 850, so the edit is accepted, although the
  // text it replaces had characters that do not.
  editor->setText(QStringLiteral(u"Café 5"));
  CloseEditor(grid, editor);
  EXPECT_EQ(other.Value("SELECT \"Name\" FROM \"Customers\""), "Café 5");
  EXPECT_EQ(model.data(name).toString(), QStringLiteral(u"Café 5"));

  const QModelIndex street = model.index(0, model.ColumnOf("Street"));
  editor = OpenEditor(grid, street);
  ASSERT_TRUE(editor);
  editor->setText(QStringLiteral(u"Kerkstraat €"));
  CloseEditor(grid, editor);
  // Exactly one: the unchanged and the accepted edit before it raised no message. After the
  // refusal both the file and the grid must still have the old street.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral(u"Het teken \"€\" (U+20AC)")))
      << dialogs.messages[0].toStdString();
  EXPECT_EQ(other.Value("SELECT \"Street\" FROM \"Customers\""), "Kerkstraat");
  EXPECT_EQ(model.data(street).toString(), QStringLiteral("Kerkstraat"));
}

// A trigger of another program's schema refuses with a message of its own:
// its box shows it whole, characters that Kolvander's code page lacks (Ł, ź,
// €) included, after an import and after a grid's edit.
TEST_F(ForOmvTest, ATriggersRefusalShowsWholeInTheBox) {
  const QString refusal = QStringLiteral(u"Łódź € geweigerd");
  OtherProgram other(folder.db_path());
  other.Exec(
      "CREATE TRIGGER refuse_new BEFORE INSERT ON \"Rounds\" "
      "BEGIN SELECT RAISE(ABORT, 'Łódź € geweigerd'); END");
  std::ofstream(folder.path() / "WinRonde.dta", std::ios::binary)
      << std::string("\x01\0\0\0\x0A\0\0\0", 8);
  Show();
  Edit("EdiPre")->setText(QPath(folder) + u'/');
  Tabs()->setCurrentWidget(Widget("TasRou"));
  Button("ButOmvR")->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].endsWith(u'\n' + refusal)) << dialogs.messages[0].toStdString();

  other.Exec("DROP TRIGGER refuse_new");
  other.Exec("INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") VALUES (1, 10)");
  other.Exec(
      "CREATE TRIGGER refuse_change BEFORE UPDATE ON \"Rounds\" "
      "BEGIN SELECT RAISE(ABORT, 'Łódź € geweigerd'); END");
  testing::LetTheGridsLook();
  GridModel& model = *Source("DasRou");
  QLineEdit* editor = OpenEditor(Grid("GrdRon"), model.index(0, model.ColumnOf("CusNo")));
  ASSERT_TRUE(editor);
  editor->setText(QStringLiteral("11"));
  CloseEditor(Grid("GrdRon"), editor);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(dialogs.messages[1].endsWith(u'\n' + refusal)) << dialogs.messages[1].toStdString();
  EXPECT_EQ(RoundsStored(other), "1:10");
}

// A grid follows what other programs do to the file. An editor open on a
// row one deleted closes at the grid's next look, with the message at once
// (and that the change is not stored, when something was typed); nothing
// is stored and the row leaves the grid. A row one inserts or changes
// shows at the grid's next look.
TEST_F(ForOmvTest, AGridFollowsTheRowsAnotherProgramDeletesAndInserts) {
  OtherProgram other(folder.db_path());
  other.Exec("INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") VALUES (1, 10), (2, 20), (3, 30)");
  ShowRounds();
  GridModel& model = *Source("DasRou");
  QTableView* grid = Grid("GrdRon");
  ASSERT_EQ(IdNoShown("DasRou", 1), Q("2"));
  struct Case {
    const char* typed;  // nullptr: nothing
    const char* deleted;
    const char* message;
    const char* rows_after;
  } cases[] = {
      {nullptr, "2",
       "Deze rij bestaat niet meer in Mardo.db: een ander programma heeft ze verwijderd.",
       "1:10,3:30"},
      {"99", "3",
       "Deze rij bestaat niet meer in Mardo.db: een ander programma heeft ze verwijderd.\r\n"
       "De wijziging is niet bewaard.",
       "1:10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    dialogs.messages.clear();
    const QModelIndex cell = model.index(1, model.ColumnOf("CusNo"));
    QLineEdit* editor = OpenEditor(grid, cell);
    ASSERT_TRUE(editor);
    if (c.typed) editor->setText(Q(c.typed));
    other.Exec(std::string("DELETE FROM \"Rounds\" WHERE \"IdNo\" = ") + c.deleted);
    PaintAndFollow(grid);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], Q(c.message));
    EXPECT_EQ(grid->indexWidget(cell), nullptr);  // the editor closed
    EXPECT_EQ(RoundsStored(other), c.rows_after);
    testing::HandlePendingEvents();
    EXPECT_EQ(model.rowCount(), 3 - (&c - cases) - 1);
  }

  other.Exec("INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") VALUES (4, 40)");
  other.Exec("UPDATE \"Rounds\" SET \"CusNo\" = 11 WHERE \"IdNo\" = 1");
  PaintAndFollow(grid);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(IdNoShown("DasRou", 1), Q("4"));
  EXPECT_EQ(model.data(model.index(0, model.ColumnOf("CusNo"))).toString(), Q("11"));
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(db->connection().ActiveStatements(), 0);
}

// A grid that another program's lock keeps from its rows for longer than
// the wait for locks shows them empty and tells it once, at its next look;
// once the lock is gone, the rows show at a later look.
TEST_F(ForOmvTest, AGridKeptFromItsRowsByALockTellsItOnceAndShowsThemAfter) {
  InsertRows(folder.db_path(), "Customers", 3);
  Show();
  OtherProgram other(folder.db_path());
  other.Exec("BEGIN EXCLUSIVE");
  Tabs()->setCurrentWidget(Widget("TasCus"));
  testing::HandlePendingEvents();
  EXPECT_EQ(IdNoShown("DasCus", 0), QString());  // as the grid paints it
  EXPECT_TRUE(dialogs.messages.empty());
  testing::LetTheGridsLook();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].startsWith(Q("Mardo.db is in gebruik door een ander programma")))
      << dialogs.messages[0].toStdString();
  other.Exec("ROLLBACK");
  for (int look = 0; look <= GridPresenter::kRetryLooks; ++look) testing::LetTheGridsLook();
  EXPECT_EQ(IdNoShown("DasCus", 0), Q("1"));
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

// A grid that follows the file between a click on a row and the edit that
// click begins may bring another row under the pointer. The edit goes to
// the row clicked: a deleted one is refused, and the next row, now in its
// place, keeps its value; a row that moved up is edited where it now stands.
TEST_F(ForOmvTest, AnEditBegunWithAClickBeforeTheGridFollowedGoesToTheRowClicked) {
  OtherProgram other(folder.db_path());
  other.Exec(
      "INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") VALUES (1, 10), (2, 20), (3, 30), (4, 40)");
  ShowRounds();
  GridModel& model = *Source("DasRou");
  QTableView* grid = Grid("GrdRon");
  // A click on a cell, and the grid painted after it.
  auto click = [&](int row) {
    const QModelIndex cell = model.index(row, model.ColumnOf("CusNo"));
    const QPoint at = grid->visualRect(cell).center();
    const QPoint global = grid->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
    PaintAndFollow(grid);
    return cell;
  };
  struct Case {
    const char* what;
    const char* deleted;  // by the other program, before the click
    int clicked;
    const char* shown_after_click;  // the IdNo at the place clicked, read anew
    const char* editor_text;
    const char* message;  // nullptr: none
    const char* rows_after;
  } cases[] = {
      {"the row clicked was deleted", "2", 1, "3", "20", "Deze rij bestaat niet meer in Mardo.db",
       "1:10,3:30,4:40"},
      {"a row before it was deleted", "1", 1, "4", "30", nullptr, "3:99,4:40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.messages.clear();
    other.Exec(std::string("DELETE FROM \"Rounds\" WHERE \"IdNo\" = ") + c.deleted);
    const QModelIndex cell = click(c.clicked);
    ASSERT_EQ(IdNoShown("DasRou", c.clicked), Q(c.shown_after_click));
    QLineEdit* editor = OpenEditor(grid, cell);  // as the double click goes on
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), Q(c.editor_text));
    editor->setText(Q("99"));
    CloseEditor(grid, editor);
    if (c.message) {
      ASSERT_EQ(dialogs.messages.size(), 1u);
      EXPECT_TRUE(dialogs.messages[0].startsWith(Q(c.message)))
          << dialogs.messages[0].toStdString();
    } else {
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].toStdString();
    }
    EXPECT_EQ(RoundsStored(other), c.rows_after);
    testing::HandlePendingEvents();
  }
  EXPECT_EQ(model.data(model.index(0, model.ColumnOf("CusNo"))).toString(), Q("99"));
}

TEST_F(ForOmvTest, TheProgressBarStartsAtZeroOfHundredAndTakesAMinimumAboveItsMaximum) {
  ImportWindow& w = Show();
  EXPECT_EQ(Bar()->minimum(), 0);
  EXPECT_EQ(Bar()->maximum(), 100);
  EXPECT_EQ(Bar()->value(), 0);
  ImportProgress& progress = w.progress();
  // Leaves the range 1 to 0, which the progress object keeps as given. Qt's bar cannot hold a
  // maximum below its minimum, so the bar is compared with its own minimum and not with fixed
  // numbers.
  progress.SetMaximum(0);
  progress.SetMinimum(1);
  progress.SetPosition(0);
  progress.Step();
  EXPECT_EQ(w.progress().minimum(), 1);
  EXPECT_EQ(w.progress().maximum(), 0);
  EXPECT_EQ(Bar()->value(), Bar()->minimum());  // an empty bar
  progress.SetMaximum(10);
  // The minimum is still 1 here, yet counting starts from the position just set: 0 and four steps
  // give 4.
  progress.SetPosition(0);
  for (int i = 0; i < 4; ++i) progress.Step();
  EXPECT_EQ(Bar()->value(), 4);
}

TEST_F(ForOmvTest, SettingsAndReportLinesAreBytesOfCodePage850AndTheFolderAFileName) {
  ImportWindow& w = Show();
  Edit("EdiPre")->setText(QStringLiteral(u"/winkel/kolvander café €/"));
  EXPECT_EQ(w.Settings().folder_text.bytes(),
            "/winkel/kolvander caf\x82 ?/");  // for messages: "€" is not in 850
  EXPECT_EQ(w.Settings().folder_path,
            "/winkel/kolvander caf\xC3\xA9 \xE2\x82\xAC/");  // UTF-8 names
  w.report().AddLine(
      Cp850Text("Stra\xE1"
                "e Dani\x89l"));
  w.report().AddLine(Cp850Text(""));
  w.report().AddLine(Cp850Text("end"));
  EXPECT_EQ(ReportLines(), (QStringList{QStringLiteral(u"Straße Daniël"), "", "end"}));
}

// The platform's message box shows the icon of the message's kind, under
// the window's caption.
TEST(WidgetDialogs, AMessageShowsTheIconOfItsKind) {
  for (const auto& [kind, icon] : {std::pair{MessageKind::kInformation, QMessageBox::Information},
                                   {MessageKind::kWarning, QMessageBox::Warning}}) {
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    QString title;
    QTimer::singleShot(0, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        shown = box->icon();
        title = box->windowTitle();
        box->accept();
      }
    });
    WidgetDialogs().Message(nullptr, kind, QStringLiteral("Gedaan"));
    EXPECT_EQ(shown, icon) << static_cast<int>(kind);
    EXPECT_EQ(title, QString::fromLatin1(layout::kMessageCaption));
  }
}

}  // namespace
}  // namespace kit
