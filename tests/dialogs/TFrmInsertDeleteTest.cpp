/*
 * Qt Test cases for the insert-or-delete dialog. One case checks a fresh dialog's title, captions,
 * widget places, default choices and field values, and tab order. A data-driven case fills the
 * three boxes, clicks the two radio choices and OK, then expects one of two outcomes. Either one
 * warning is raised, focus is on the faulty box and the dialog stays open, or the dialog is
 * accepted with its Options filled from the fields. The ScriptedInteraction handed to each dialog
 * collects the messages it raises, so the tests read them back from ui.messages.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dialogs/UFrmInsertDelete.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

class TFrmInsertDeleteTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithItsCaptionsPlacesAndDefaults() {
    ScriptedInteraction ui;
    TFrmInsertDelete d(ui);
    QCOMPARE(d.windowTitle(), QStringLiteral("插入或删除字符"));
    CheckPlaces(d);
    // Each pair is an object name and the caption that widget must show.
    const std::pair<const char*, QString> captions[] = {
        {"RBtnInsert", "插入"},    {"RBtnDelete", "删除"},    {"RBtnFromStart", "从开头"},
        {"RBtnFromEnd", "从末尾"}, {"StaticText1", "文本"},   {"StaticText2", "个数"},
        {"StaticText3", "位置"},   {"GroupBox1", "修改方式"}, {"GroupBox2", "设置"}};
    for (const auto& [name, caption] : captions) {
      QWidget* w = d.findChild<QWidget*>(name);
      // Group boxes are asked for their title and labels for their text; anything else found is
      // read as a button.
      const QString shown = qobject_cast<QGroupBox*>(w) ? qobject_cast<QGroupBox*>(w)->title()
                            : qobject_cast<QLabel*>(w)  ? qobject_cast<QLabel*>(w)->text()
                                                        : qobject_cast<QAbstractButton*>(w)->text();
      QCOMPARE(shown, caption);
    }
    // Fresh defaults are insert mode, counted from the start, an empty insert text, count 1 and
    // position 0.
    QVERIFY(d.findChild<QRadioButton*>("RBtnInsert")->isChecked());
    QVERIFY(d.findChild<QRadioButton*>("RBtnFromStart")->isChecked());
    QVERIFY(d.findChild<QLineEdit*>("TxtInsert")->text().isEmpty());
    QCOMPARE(d.findChild<QLineEdit*>("TxtCount")->text(), QString("1"));
    QCOMPARE(d.findChild<QLineEdit*>("TxtPosition")->text(), QString("0"));
    // The tab chain walked from RBtnInsert must visit every control in exactly this order, ending
    // on the two push buttons.
    QCOMPARE(TabOrder(d, "RBtnInsert"), (QStringList{"RBtnInsert", "TxtInsert", "RBtnDelete", "TxtCount", "TxtPosition",
                                                     "RBtnFromStart", "RBtnFromEnd", "BtnOK", "BtnCancel"}));
  }

  // Each row sets the mode, the three box texts and the direction, then names the expected warning
  // and the box that must then hold focus.
  void okHandsOverTheEdit_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<QString>("focus");

    const QString badPosition = QStringLiteral("位置不正确，请重新输入不小于0的整数。");
    const QString badCount = QStringLiteral("个数不正确，请重新输入大于0的整数。");
    // Insert mode with count "x" is still accepted, so the count is only validated when deleting;
    // the text keeps its blanks and " 3 " passes as a position.
    QTest::newRow("insert as typed") << "RBtnInsert" << QStringLiteral(" 照片 ") << "x"
                                     << " 3 "
                                     << "RBtnFromEnd"
                                     << ""
                                     << "";
    // When deleting, the typed text "ignored" must not reach Options.text, which stays empty.
    QTest::newRow("delete") << "RBtnDelete"
                            << "ignored"
                            << "2"
                            << "0"
                            << "RBtnFromStart"
                            << ""
                            << "";
    QTest::newRow("position negative") << "RBtnInsert"
                                       << "a"
                                       << "1"
                                       << "-1"
                                       << "RBtnFromStart" << badPosition << "TxtPosition";
    // Both the count "0" and the empty position are wrong here, yet only the position warning
    // comes, so the position is checked before the count.
    QTest::newRow("position empty") << "RBtnDelete"
                                    << ""
                                    << "0"
                                    << ""
                                    << "RBtnFromStart" << badPosition << "TxtPosition";
    // Zero is refused for a count, while zero is an accepted position in the "delete" row.
    QTest::newRow("count zero") << "RBtnDelete"
                                << ""
                                << "0"
                                << "1"
                                << "RBtnFromEnd" << badCount << "TxtCount";
    QTest::newRow("count letters") << "RBtnDelete"
                                   << ""
                                   << "two"
                                   << "1"
                                   << "RBtnFromEnd" << badCount << "TxtCount";
  }

  void okHandsOverTheEdit() {
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, count);
    QFETCH(QString, position);
    QFETCH(QString, from);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ScriptedInteraction ui;
    TFrmInsertDelete d(ui);
    // The dialog must be shown and active so that QApplication::focusWidget can tell which box the
    // warning moved focus to.
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.findChild<QLineEdit*>("TxtInsert")->setText(text);
    d.findChild<QLineEdit*>("TxtCount")->setText(count);
    d.findChild<QLineEdit*>("TxtPosition")->setText(position);
    // Radio buttons are clicked after the boxes are filled, the way a user would pick a mode and
    // direction.
    d.findChild<QRadioButton*>(way)->click();
    d.findChild<QRadioButton*>(from)->click();
    d.findChild<QPushButton*>("BtnOK")->click();
    if (!message.isEmpty()) {
      QCOMPARE(ui.messages.size(), size_t(1));
      QCOMPARE(ui.messages[0].icon, Interaction::Icon::Warning);
      QCOMPARE(ui.messages[0].title, QStringLiteral("提示"));
      QCOMPARE(ui.messages[0].text, message);
      QCOMPARE(QApplication::focusWidget()->objectName(), focus);
      QVERIFY(d.isVisible());
      // A refused OK leaves the result Rejected, so the dialog was not closed behind the warning.
      QCOMPARE(d.result(), int(QDialog::Rejected));
      return;
    }
    QVERIFY(ui.messages.empty());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const bool deleting = way == "RBtnDelete";
    QCOMPARE(d.Options.deleting, deleting);
    // The insert text is handed over exactly as typed, blanks included, and is emptied when
    // deleting.
    QCOMPARE(d.Options.text, deleting ? std::string() : text.toStdString());
    // Count is compared only when deleting, because the insert row carries the unparsable "x".
    if (deleting) QCOMPARE(d.Options.count, static_cast<std::size_t>(count.toInt()));
    // The expected position is the trimmed text read as an integer, so " 3 " gives 3 and "0" gives
    // 0.
    QCOMPARE(d.Options.position, static_cast<std::size_t>(position.trimmed().toInt()));
    QCOMPARE(d.Options.fromEnd, from == "RBtnFromEnd");
  }
};

QTEST_MAIN(TFrmInsertDeleteTest)
#include "TFrmInsertDeleteTest.moc"
