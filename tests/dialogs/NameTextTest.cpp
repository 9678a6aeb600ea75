/*
 * Checks that dialogs refuse a "/" in a text only when that text would become part of a file name.
 * Each data row names a dialog, an optional mode button or check box to check first, the text box
 * to fill, the typed text and whether OK must refuse it. The test builds the dialog from a map of
 * factories, sets the mode and the text, clicks OK, and then checks either a plain acceptance or a
 * single warning with the dialog kept open and focus back in the box.
 */
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "dialogs/UFrmFix.h"
#include "dialogs/UFrmInsertDelete.h"
#include "dialogs/UFrmNewExt.h"
#include "dialogs/UFrmNum.h"
#include "dialogs/UFrmReplace.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

// The dialogs whose texts go into file names as they are refuse a "/" there:
// it could only move files into other folders, so the rule would leave every
// name as it is without a word. Texts that never reach a name are taken.
class NameTextTest : public QObject {
  Q_OBJECT

 private slots:
  // A text refused in one mode is taken in another: the numbering text of an unused mode and a
  // deletion's text box never reach a name. Dots alone, such as ".." or ".", are taken, since only
  // the slash is checked.
  void aSlashWhereItWouldReachANameIsRefused_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("mode");  // a mode button or check box to check first, if any
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    const struct {
      const char* tag;
      const char* dialog;
      const char* mode;
      const char* box;
      const char* typed;
      bool refused;
    } rows[] = {
        {"numbering text", "TFrmNum", "RBtnM1", "TxtFileName1", "2024/05/", true},
        {"numbering text after", "TFrmNum", "RBtnM3", "TxtFileName2", "/x", true},
        {"numbering text of another mode", "TFrmNum", "RBtnM3", "TxtFileName1", "a/b", false},
        {"numbering text unused", "TFrmNum", "RBtnM2", "TxtFileName2", "a/b", false},
        {"prefix", "TFrmFix", "", "TxtPrefix", "../", true},
        {"suffix", "TFrmFix", "", "TxtSuffix", " / ", true},
        {"prefix of dots", "TFrmFix", "", "TxtPrefix", "..", false},
        {"extension", "TFrmNewExt", "", "TxtExt", ".tar/gz", true},
        {"extension of a dot", "TFrmNewExt", "", "TxtExt", ".", false},
        {"replacement", "TFrmReplace", "", "TxtNew", "../", true},
        {"search text", "TFrmReplace", "", "TxtOld", "a/", false},
        {"regular expression's replacement", "TFrmReplace", "ChbRegex", "TxtNew", "\\/", true},
        {"regular expression", "TFrmReplace", "ChbRegex", "TxtOld", "(\\d+)/?", false},
        {"inserted text", "TFrmInsertDelete", "RBtnInsert", "TxtInsert", "a/b", true},
        {"text of a deletion", "TFrmInsertDelete", "RBtnDelete", "TxtInsert", "a/b", false},
    };
    // Each text is turned into a QString so the typed column holds the same type as the other
    // string columns.
    for (const auto& row : rows)
      QTest::newRow(row.tag) << row.dialog << row.mode << row.box << QString(row.typed) << row.refused;
  }
  void aSlashWhereItWouldReachANameIsRefused() {
    QFETCH(QString, dialog);
    QFETCH(QString, mode);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    ScriptedInteraction ui;
    const std::map<QString, std::function<std::unique_ptr<QDialog>()>> make = {
        {"TFrmNum", [&] { return std::make_unique<TFrmNum>(ui); }},
        {"TFrmFix", [&] { return std::make_unique<TFrmFix>(ui); }},
        {"TFrmNewExt", [&] { return std::make_unique<TFrmNewExt>(ui); }},
        {"TFrmReplace", [&] { return std::make_unique<TFrmReplace>(ui); }},
        {"TFrmInsertDelete", [&] { return std::make_unique<TFrmInsertDelete>(ui); }}};
    const std::unique_ptr<QDialog> d = make.at(dialog)();
    d->show();
    // The mode is checked before the text is set, and the text is set by the program, which in
    // these dialogs does not switch the mode again.
    if (!mode.isEmpty()) d->findChild<QAbstractButton*>(mode)->setChecked(true);
    auto* text = d->findChild<QLineEdit*>(box);
    QVERIFY(text);
    text->setText(typed);
    auto* ok = d->findChild<QPushButton*>("BtnOK");
    // OK takes focus first, so the focus check at the end shows that a refusal moves it back to
    // the text box.
    ok->setFocus();
    ok->click();
    // Accepted rows must close with Accepted and show no message at all.
    if (!refused) {
      QCOMPARE(d->result(), int(QDialog::Accepted));
      QVERIFY(ui.messages.empty());
      return;
    }
    // A refusal keeps the dialog open with a Rejected result and shows exactly one warning whose
    // title and text are fixed.
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(ui.messages.size(), size_t(1));
    QCOMPARE(ui.messages[0].icon, Interaction::Icon::Warning);
    QCOMPARE(ui.messages[0].title, QStringLiteral("提示"));
    QCOMPARE(ui.messages[0].text, QStringLiteral("文件名不能包含“/”，请重新输入。"));
    QCOMPARE(d->focusWidget(), text);
  }
};

QTEST_MAIN(NameTextTest)
#include "NameTextTest.moc"
