#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <initializer_list>

class QColor;
class QDialog;
class QPushButton;
class QWidget;

namespace quenlo {

// Where a control sits inside its parent, in pixels of a 96-dpi layout.
struct Placement {
  QWidget* widget;
  QRect rect;
};

enum class TitleButtons { Close, CloseAndHelp };

// Gives a dialog its fixed frame: the caption, the title-bar buttons and no
// resizing.
void SetUpDialogFrame(QDialog& dialog, const QString& caption, TitleButtons buttons = TitleButtons::Close);

// Places the controls at their 96-dpi places, fixes the client size and centres
// the dialog on the screen. When the font needs more room than those places
// give, the whole layout grows by one factor, so that the arrangement stays
// and no text is cut.
void PlaceControls(QDialog& dialog, QSize client, std::initializer_list<Placement> places);

// The 96-dpi place that PlaceControls gave a control, and the 96-dpi client
// size of its dialog; empty for those it did not place. The layout is written
// once, in the dialog, and whoever checks how it grew reads it from here.
QRect DesignedPlace(const QWidget& control);
QSize DesignedClientSize(const QDialog& dialog);

// Sets the keyboard focus order of the given controls.
void SetTabOrder(std::initializer_list<QWidget*> order);

// Gives a label, such as a hint or a link, its own text colour.
void SetTextColor(QWidget& label, const QColor& color);

struct OkCancel {
  QPushButton* ok;      // "确定", the default button; the caller connects it
  QPushButton* cancel;  // "取消": closes the dialog without OK (so do Esc and the close box)
};
OkCancel MakeOkCancel(QDialog& dialog);

}  // namespace quenlo
