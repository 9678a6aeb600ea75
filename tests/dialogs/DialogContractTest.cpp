/*
 * Checks the behaviour every dialog of the window shares: how it closes without OK, what Enter
 * presses, and how using a control of one way selects that way's radio button. kDialogs lists each
 * dialog with a factory, its default button's object name and whether Esc accepts it;
 * kChoosingControls lists controls together with the radio button they must select. The data
 * functions expand these tables into rows by index, and each test builds its dialog through the
 * row's factory with a ScriptedInteraction that records any message or question. Only the history
 * dialog uses the folder passed to the factory.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "dialogs/UFrmAbout.h"
#include "dialogs/UFrmAddFolder.h"
#include "dialogs/UFrmCapital.h"
#include "dialogs/UFrmChinese.h"
#include "dialogs/UFrmDateTime.h"
#include "dialogs/UFrmEdit.h"
#include "dialogs/UFrmFilter.h"
#include "dialogs/UFrmFix.h"
#include "dialogs/UFrmGarbled.h"
#include "dialogs/UFrmHistory.h"
#include "dialogs/UFrmInsertDelete.h"
#include "dialogs/UFrmNewExt.h"
#include "dialogs/UFrmNum.h"
#include "dialogs/UFrmReplace.h"
#include "dialogs/UFrmTemplate.h"
#include "support/ScriptedInteraction.h"
#include "support/TestDir.h"

using namespace quenlo;

namespace {

using MakeDialog = std::function<std::unique_ptr<QDialog>(Interaction&, const std::string& appFolder)>;

// Wraps a dialog whose constructor takes only the interaction; the folder argument is ignored.
template <class Dialog>
MakeDialog Make() {
  return [](Interaction& ui, const std::string&) { return std::make_unique<Dialog>(ui); };
}

// The dialogs as the window opens them, and how each closes.
struct DialogCase {
  const char* name;
  MakeDialog make;
  const char* defaultButton;  // nullptr: Enter presses no button
  bool escapeAccepts;         // the about box has only OK, which Esc presses too
};

// The history dialog has no default button, so Enter presses nothing in it; only the about box is
// accepted by Esc.
const DialogCase kDialogs[] = {
    {"添加文件夹", Make<TFrmAddFolder>(), "BtnOK", false},
    {"字符大小写", Make<TFrmCapital>(), "BtnOK", false},
    {"中文转换",
     [](Interaction& ui, const std::string&) { return std::make_unique<TFrmChinese>(ui, ChineseConversionOptions{}); },
     "BtnOK", false},
    {"日期时间命名", [](Interaction& ui, const std::string&) { return std::make_unique<TFrmDateTime>(ui); }, "BtnOK",
     false},
    {"手动修改", Make<TFrmEdit>(), "BtnOK", false},
    {"过滤文件", Make<TFrmFilter>(), "BtnOK", false},
    {"前缀后缀", Make<TFrmFix>(), "BtnOK", false},
    {"修复乱码文件名", Make<TFrmGarbled>(), "BtnOK", false},
    {"插入或删除字符", Make<TFrmInsertDelete>(), "BtnOK", false},
    {"修改扩展名", Make<TFrmNewExt>(), "BtnOK", false},
    {"数字编号", Make<TFrmNum>(), "BtnOK", false},
    {"字符替换", Make<TFrmReplace>(), "BtnOK", false},
    {"按模板命名",
     [](Interaction& ui, const std::string&) {
       // The list is static so that it still exists after the factory returns and for every later
       // call.
       static const RenameList empty;  // nothing to read: the dialog needs no tag source
       return std::make_unique<TFrmTemplate>(ui, empty, TemplateChoice{}, TagSource{});
     },
     "BtnOK", false},
    {"撤消重命名", [](Interaction& ui, const std::string& app) { return std::make_unique<TFrmHistory>(ui, app); },
     nullptr, false},
    {"关于", Make<TFrmAbout>(), "BtnOK", true},
};

// Using a control that belongs to one way of a dialog chooses that way: typing
// into a text box, clicking a check box, stepping through a drop-down list.
struct ChoosingControl {
  const char* name;
  std::function<std::unique_ptr<QDialog>(Interaction&)> make;
  const char* control;
  const char* chooses;  // the radio button of that way
  const char* other;    // another way's radio button, chosen first
};

// Like Make, but for the choosing-control table, whose factories take no folder.
template <class Dialog>
std::function<std::unique_ptr<QDialog>(Interaction&)> MakePlain() {
  return [](Interaction& ui) { return std::make_unique<Dialog>(ui); };
}

std::unique_ptr<QDialog> MakeChinese(Interaction& ui) {
  return std::make_unique<TFrmChinese>(ui, ChineseConversionOptions{});
}

// The other button is clicked first so that a checked target afterwards can only come from using
// the control.
const ChoosingControl kChoosingControls[] = {
    {"编号 文件名 1", MakePlain<TFrmNum>(), "TxtFileName1", "RBtnM1", "RBtnM4"},
    {"编号 文件名 2", MakePlain<TFrmNum>(), "TxtFileName2", "RBtnM3", "RBtnM4"},
    {"插入的文本", MakePlain<TFrmInsertDelete>(), "TxtInsert", "RBtnInsert", "RBtnDelete"},
    {"删除的个数", MakePlain<TFrmInsertDelete>(), "TxtCount", "RBtnDelete", "RBtnInsert"},
    {"繁体来源", MakeChinese, "CmbSimplifiedFrom", "RBtnToSimplified", "RBtnPinyin"},
    {"繁体目标", MakeChinese, "CmbTraditionalTo", "RBtnToTraditional", "RBtnPinyin"},
    {"拼音声调", MakeChinese, "CmbTone", "RBtnPinyin", "RBtnHalfWidth"},
    {"拼音分隔", MakeChinese, "CmbSeparator", "RBtnPinyin", "RBtnHalfWidth"},
    {"拼音大写", MakeChinese, "ChbCapitalize", "RBtnPinyin", "RBtnHalfWidth"},
    {"拼音首字母", MakeChinese, "ChbInitials", "RBtnPinyin", "RBtnHalfWidth"},
    {"半角标点", MakeChinese, "ChbPunctuation", "RBtnHalfWidth", "RBtnPinyin"},
};

// Uses the control as a person does.
void Use(QWidget* control) {
  if (auto* box = qobject_cast<QLineEdit*>(control)) {
    // Typing goes through key events, as a person types, unlike setText.
    QTest::keyClicks(box, "3");
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    check->click();
  } else if (auto* list = qobject_cast<QComboBox*>(control)) {
    // The list gets focus first so the Down key steps to the next item as it would from the
    // keyboard.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
  } else {
    // QFAIL records the failure and returns from Use; a row naming a radio button or label lands
    // here.
    QFAIL(qPrintable(control->objectName() + " is no control a person uses"));
  }
}

}  // namespace

class DialogContractTest : public QObject {
  Q_OBJECT

 private slots:
  void closingWithoutOk_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("way");
    // Three ways to close for each dialog, except that the about box gets no row for the cancel
    // button, since it has only OK.
    for (int i = 0; i < int(std::size(kDialogs)); ++i)
      for (const char* way : {"取消", "close box", "Esc"})
        if (!(kDialogs[i].escapeAccepts && way == QStringLiteral("取消")))  // the about box has only OK
          QTest::addRow("%s %s", kDialogs[i].name, way) << i << way;
  }

  // 取消, the close box and Esc close the dialog without OK and without a word.
  void closingWithoutOk() {
    QFETCH(int, dialog);
    QFETCH(QString, way);
    const DialogCase& c = kDialogs[dialog];
    TestDir dir;
    ScriptedInteraction ui;
    const std::unique_ptr<QDialog> d = c.make(ui, dir.Path());
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // QDialog::Rejected is 0, so starting from -1 shows that closing really set the result and did
    // not just leave it untouched.
    d->setResult(-1);
    if (way == "取消") {
      auto* cancel = d->findChild<QPushButton*>("BtnCancel");
      QVERIFY(cancel);
      QCOMPARE(cancel->text(), QStringLiteral("取消"));
      cancel->click();
    } else if (way == "close box") {
      // close() goes the way a click on the title bar's close box goes.
      d->close();
    } else {
      QTest::keyClick(d.get(), Qt::Key_Escape);
    }
    QVERIFY(!d->isVisible());
    // Only the about box under Esc ends Accepted; every other closing must end Rejected.
    const bool accepted = c.escapeAccepts && way == "Esc";
    QCOMPARE(d->result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    // Closing without OK must neither show a message nor ask a question through the interaction.
    QVERIFY(ui.messages.empty());
    QVERIFY(ui.questions.empty());
  }

  void enterPressesTheDefaultButton_data() {
    QTest::addColumn<int>("dialog");
    for (int i = 0; i < int(std::size(kDialogs)); ++i) QTest::addRow("%s", kDialogs[i].name) << i;
  }

  // Enter, wherever the focus is when the dialog opens, presses the default
  // button, and only that one; a dialog without one stays open.
  void enterPressesTheDefaultButton() {
    QFETCH(int, dialog);
    const DialogCase& c = kDialogs[dialog];
    TestDir dir;
    ScriptedInteraction ui;
    const std::unique_ptr<QDialog> d = c.make(ui, dir.Path());
    d->show();
    // The dialog must be the active window before the key press, or the Return may never reach its
    // focus widget.
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    QPushButton* expected = nullptr;
    for (QPushButton* button : d->findChildren<QPushButton*>()) {
      // A button is default exactly when its object name is the row's defaultButton, so a dialog
      // with a second default button fails here.
      QCOMPARE(button->isDefault(), c.defaultButton && button->objectName() == c.defaultButton);
      if (button->isDefault()) expected = button;
      // Every push button gets a spy, so a press of any button other than the expected one is
      // counted below as well.
      clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    QCOMPARE(expected != nullptr, c.defaultButton != nullptr);
    d->setResult(-1);
    // Return goes to whatever holds focus as the dialog opens, or to the dialog itself when
    // nothing does.
    QTest::keyClick(d->focusWidget() ? d->focusWidget() : d.get(), Qt::Key_Return);
    if (expected) {
      // The dialog shows the press before it takes it.
      const auto& pressed = *clicks[std::size_t(d->findChildren<QPushButton*>().indexOf(expected))];
      // The count is polled for up to five seconds, because the press is shown before the click
      // signal is sent.
      QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, 5000);
    } else {
      // After 200 ms a dialog without a default button must still be open, with its result still
      // the -1 set above.
      QTest::qWait(200);
      QVERIFY(d->isVisible());
      QCOMPARE(d->result(), -1);
    }
    int pressedInAll = 0;
    for (const auto& spy : clicks) pressedInAll += spy->count();
    // Exactly one press in all when there is a default button, none otherwise.
    QCOMPARE(pressedInAll, expected ? 1 : 0);
  }

  void usingAWaysControlChoosesThatWay_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kChoosingControls)); ++i) QTest::addRow("%s", kChoosingControls[i].name) << i;
  }

  // What the program itself writes into a text box chooses nothing.
  void usingAWaysControlChoosesThatWay() {
    QFETCH(int, row);
    const ChoosingControl& c = kChoosingControls[row];
    ScriptedInteraction ui;
    const std::unique_ptr<QDialog> d = c.make(ui);
    d->show();
    auto* chooses = d->findChild<QRadioButton*>(c.chooses);
    auto* other = d->findChild<QRadioButton*>(c.other);
    QWidget* control = d->findChild<QWidget*>(c.control);
    QVERIFY(chooses && other && control);
    // Starts from the other way, so the target radio button is not checked yet.
    other->click();
    QVERIFY(other->isChecked());
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
      // Only text boxes get this check: text set by the program must leave the other way chosen.
      box->setText("set");
      QVERIFY(other->isChecked());
    }
    Use(control);
    QVERIFY(chooses->isChecked());
  }
};

QTEST_MAIN(DialogContractTest)
#include "DialogContractTest.moc"
