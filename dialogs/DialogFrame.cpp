/*
 * Builds fixed-size Qt dialogs from a 96-dpi layout. PlaceControls derives one growth factor from
 * the room each control's text needs, scales every placement and the client size by it, and stores
 * the unscaled rectangles as a dynamic property that DesignedPlace and DesignedClientSize read
 * back. The other helpers set window flags, modality, tab order, a label's colour and the OK and
 * Cancel buttons.
 */
#include "dialogs/DialogFrame.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace quenlo {

namespace {

// The room a control needs for its text at the current font.
QSize NeededSize(const QWidget& w) {
  // A group box needs its title's width plus 16 pixels of margin, and one line of height.
  if (const auto* box = qobject_cast<const QGroupBox*>(&w))
    return {box->fontMetrics().horizontalAdvance(box->title()) + 16, box->fontMetrics().height()};
  if (qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w)) return w.sizeHint();
  // Other controls, such as edits and combo boxes, fit any width, so only their height counts
  // toward the factor.
  return {0, w.minimumSizeHint().height()};
}

// Where PlaceControls keeps the 96-dpi layout on the widgets it placed.
constexpr char kDesignedPlace[] = "quenloDesignedPlace";

// Positions round to the nearest pixel and sizes round up, so a scaled control is never narrower
// than its need: width 75 at factor 1.1 gives 83.
QRect Scaled(const QRect& r, double f) {
  return {static_cast<int>(std::lround(r.x() * f)), static_cast<int>(std::lround(r.y() * f)),
          static_cast<int>(std::ceil(r.width() * f)), static_cast<int>(std::ceil(r.height() * f))};
}

}  // namespace

void SetUpDialogFrame(QDialog& dialog, const QString& caption, TitleButtons buttons) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint;
  if (buttons == TitleButtons::CloseAndHelp) flags |= Qt::WindowContextHelpButtonHint;
  dialog.setWindowFlags(flags);
  dialog.setWindowTitle(caption);
  dialog.setModal(true);
}

void PlaceControls(QDialog& dialog, QSize client, std::initializer_list<Placement> places) {
  double factor = 1.0;
  for (const Placement& p : places) {
    const QSize need = NeededSize(*p.widget);
    // The factor starts at 1, so layouts only grow: a label needing 120 pixels in a 100-pixel
    // place makes every rectangle 1.2 times larger.
    factor = std::max({factor, double(need.width()) / p.rect.width(), double(need.height()) / p.rect.height()});
  }
  for (const Placement& p : places) {
    p.widget->setGeometry(Scaled(p.rect, factor));
    p.widget->setProperty(kDesignedPlace, p.rect);
  }
  // The client size is kept unscaled, like the controls' rectangles.
  dialog.setProperty(kDesignedPlace, QRect(QPoint(), client));
  const QSize size = Scaled(QRect(QPoint(), client), factor).size();
  dialog.setFixedSize(size);
  // A dialog not yet on a screen is centred on the primary one; with no screen at all it is not
  // moved.
  const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
  if (screen) dialog.move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
}

QRect DesignedPlace(const QWidget& control) { return control.property(kDesignedPlace).toRect(); }

QSize DesignedClientSize(const QDialog& dialog) { return dialog.property(kDesignedPlace).toRect().size(); }

void SetTabOrder(std::initializer_list<QWidget*> order) {
  QWidget* previous = nullptr;
  for (QWidget* w : order) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void SetTextColor(QWidget& label, const QColor& color) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, color);
  label.setPalette(palette);
}

OkCancel MakeOkCancel(QDialog& dialog) {
  auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
  ok->setObjectName("BtnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), &dialog);
  cancel->setObjectName("BtnCancel");
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return {ok, cancel};
}

}  // namespace quenlo
