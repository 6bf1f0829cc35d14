// The window's modal boxes behind a small interface, so that tests answer
// them without a real box on the screen.
#pragma once

#include <QString>

#include "importer/app/message_kind.h"

class QPrinter;
class QWidget;

namespace kit {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message box with the icon of its kind; returns when the user has
  // closed it. The text keeps the line breaks the program wrote (CR LF, or
  // LF CR).
  virtual void Message(QWidget* parent, MessageKind kind, const QString& text) = 0;
  // A confirmation box with the question icon, buttons Yes and No; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& title, const QString& text) = 0;
  // The print dialog for printer; true when the user confirmed it, and the
  // printer is then set up as chosen.
  virtual bool ChoosePrinter(QWidget* parent, QPrinter& printer) = 0;
  // The platform's folder dialog, titled title; the folder chosen, or an
  // empty text when the user cancelled. Boxes that are never asked for a
  // folder (the window itself never asks) answer as cancelled.
  virtual QString ChooseFolder(QWidget* parent, const QString& title);
};

// The platform's own boxes.
class WidgetDialogs final : public Dialogs {
 public:
  void Message(QWidget* parent, MessageKind kind, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& title, const QString& text) override;
  bool ChoosePrinter(QWidget* parent, QPrinter& printer) override;
  QString ChooseFolder(QWidget* parent, const QString& title) override;
};

}  // namespace kit
