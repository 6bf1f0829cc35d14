/*
 * Shows the window's questions and messages as modal Qt boxes, each call blocking until the user
 * has answered and returning that answer.
 */
#include "importer/gui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "importer/app/window_layout.h"
#include "importer/qt_text/legacy_text.h"

namespace kit {

QString Dialogs::ChooseFolder(QWidget*, const QString&) { return {}; }

void WidgetDialogs::Message(QWidget* parent, MessageKind kind, const QString& text) {
  const QMessageBox::Icon icon =
      kind == MessageKind::kWarning ? QMessageBox::Warning : QMessageBox::Information;
  QMessageBox box(icon, QString::fromLatin1(layout::kMessageCaption), DisplayLineBreaks(text),
                  QMessageBox::Ok, parent);
  // Left to itself, QMessageBox guesses the format from the content, and a text with tags in it
  // would be shown as rich text.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool WidgetDialogs::Confirm(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  // Enter answers Yes through the default button; any result other than Yes counts as a refusal.
  return box.exec() == QMessageBox::Yes;
}

bool WidgetDialogs::ChoosePrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

QString WidgetDialogs::ChooseFolder(QWidget* parent, const QString& title) {
  return QFileDialog::getExistingDirectory(parent, title);
}

}  // namespace kit
