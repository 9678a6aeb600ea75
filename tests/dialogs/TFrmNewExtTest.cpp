/*
 * Qt Test cases for the extension dialog. They check its captions, its grey hint, the empty box,
 * the widget places and the tab order. OK must hand back the box text unchanged in Options.Ext
 * with no message, whatever it holds. The box must hold at most 50 characters counted as code
 * points, not UTF-16 units, whether text is typed key by key or pasted. Pastes are cut to the room
 * left and never split a surrogate pair.
 */
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/UFrmNewExt.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

namespace {

const QString kSmile = QString::fromUcs4(U"\U0001F600");  // outside the basic plane: two UTF-16 units

// Types text into the box one character at a time, as a keyboard would.
void Type(QLineEdit* box, const QString& text) {
  // toUcs4 yields whole code points, so a character outside the basic plane is sent as a single
  // key event carrying both its units.
  for (const char32_t c : text.toUcs4()) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
    QApplication::sendEvent(box, &release);
  }
}

// Counts code points, so kSmile counts 1 although its QString length is 2.
qsizetype Characters(const QString& text) { return text.toUcs4().size(); }

}  // namespace

class TFrmNewExtTest : public QObject {
  Q_OBJECT

 private slots:
  void freshDialogShowsItsCaptionsHintAndLayout() {
    ScriptedInteraction ui;
    TFrmNewExt d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("修改扩展名"));
    QCOMPARE(d.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("修改方式"));
    QCOMPARE(d.findChild<QLabel*>("StaticText1")->text(), QStringLiteral("文件名 \uFF0B"));
    auto* hint = d.findChild<QLabel*>("StaticText2");
    QCOMPARE(hint->text(), QStringLiteral("注意扩展名格式\uFF0C注意加\".\"\uFF0C如 \".txt\"\u3002"));
    // The hint is drawn in mid grey, 128 in each channel.
    QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    QCOMPARE(d.findChild<QLineEdit*>("TxtExt")->text(), QString());
    CheckPlaces(d);
    const QStringList order = {"TxtExt", "BtnOK", "BtnCancel"};
    QCOMPARE(TabOrder(d, qPrintable(order.front())), order);
  }

  void okHandsBackTheExtensionAsTyped() {
    // Empty text, text without a dot, inner and outer blanks and bare dots are all accepted
    // unchanged, so OK neither trims nor validates.
    for (const QString& typed : {QString(".txt"), QString(), QString("txt"), QString(" .a b. "), QString("..")}) {
      ScriptedInteraction ui;
      TFrmNewExt d(ui);
      d.findChild<QLineEdit*>("TxtExt")->setText(typed);
      d.findChild<QPushButton*>("BtnOK")->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QCOMPARE(QString::fromStdString(d.Options.Ext), typed);
      QVERIFY(ui.messages.empty());
    }
  }

  void typingStopsAtFiftyCharacters() {
    ScriptedInteraction ui;
    TFrmNewExt d(ui);
    auto* box = d.findChild<QLineEdit*>("TxtExt");
    // Of 55 typed letters only the first 50 are kept; the rest are dropped.
    Type(box, QString(55, 'a'));
    QCOMPARE(box->text(), QString(50, 'a'));

    // A character outside the basic plane counts once, not as its two units.
    box->clear();
    // 49 letters plus kSmile make 50 characters in 51 units, which still fit; the following "b" is
    // refused.
    Type(box, QString(49, 'a') + kSmile);
    QCOMPARE(box->text(), QString(49, 'a') + kSmile);
    Type(box, "b");
    QCOMPARE(box->text(), QString(49, 'a') + kSmile);

    box->clear();
    // 51 smileys give 50 characters, 100 units, so the limit is on characters alone.
    Type(box, kSmile.repeated(51));
    QCOMPARE(box->text(), kSmile.repeated(50));
  }

  void aPasteIsCutToFit() {
    ScriptedInteraction ui;
    TFrmNewExt d(ui);
    auto* box = d.findChild<QLineEdit*>("TxtExt");
    // 40 characters leave room for 10, so of the 16 pasted at position 20 only "0123456789" goes
    // in and the cursor ends after it at 30.
    box->setText(QString(20, 'x') + QString(20, 'y'));
    box->setCursorPosition(20);
    QApplication::clipboard()->setText("0123456789ABCDEF");
    box->paste();
    QCOMPARE(box->text(), QString(20, 'x') + "0123456789" + QString(20, 'y'));
    QCOMPARE(box->cursorPosition(), 30);

    // The cut never splits a character in two.
    box->setText(QString(48, 'a'));
    // With 48 letters there is room for 2 characters: two smileys, 4 units, go in and the third is
    // dropped whole.
    QApplication::clipboard()->setText(kSmile.repeated(3));
    box->paste();
    QCOMPARE(box->text(), QString(48, 'a') + kSmile.repeated(2));
    QCOMPARE(Characters(box->text()), 50);

    // A paste over a selection makes room for what replaces it.
    box->setText(QString(50, 'a'));
    // Replacing the 5 selected characters leaves 45, so room is 5 and only "01234" of the paste
    // goes in.
    box->setSelection(10, 5);
    QApplication::clipboard()->setText("0123456789");
    box->paste();
    QCOMPARE(box->text(), QString(10, 'a') + "01234" + QString(35, 'a'));
  }
};

QTEST_MAIN(TFrmNewExtTest)
#include "TFrmNewExtTest.moc"
