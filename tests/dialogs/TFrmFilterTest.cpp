/*
 * Checks the filter dialog, which lists "*.*" and then the caller's extensions, and leaves the
 * choice in ChosenExt. The caller points Exts at its own vector before show(), and the list is
 * filled only then. OK on an extension accepts and stores that extension's exact bytes. OK on
 * "*.*" closes as Rejected and stores "*.*".
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/UFrmFilter.h"
#include "support/ComboItems.h"
#include "support/DialogChecks.h"
#include "support/ScriptedInteraction.h"

using namespace quenlo;

namespace {

// Shows a filter dialog offering exts, picks the item at index and presses OK.
struct Pick {
  // Declared before dialog, which takes it in its constructor; members are built in order of
  // declaration.
  ScriptedInteraction ui;
  // Declared before dialog, so it outlives the dialog, which holds only a pointer to it.
  std::vector<std::string> exts;
  TFrmFilter dialog{ui};

  int Ok(int index) {
    // Set before show(), since the items are added when the dialog is shown.
    dialog.Exts = &exts;
    dialog.show();
    dialog.findChild<QComboBox*>("CmbExts")->setCurrentIndex(index);
    dialog.findChild<QPushButton*>("BtnOK")->click();
    return dialog.result();
  }
};

}  // namespace

class TFrmFilterTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithAllFilesChosenThenTheExtensionsInOrder() {
    ScriptedInteraction ui;
    TFrmFilter dialog(ui);
    auto* box = dialog.findChild<QComboBox*>("CmbExts");
    // Before show(), only the all-files item is there.
    QCOMPARE(ComboItems(box), QStringList{"*.*"});
    QCOMPARE(dialog.ChosenExt, std::string());
    const std::vector<std::string> exts = {".txt", ".doc", "", ".\xE5\x9B\xBE"};
    dialog.Exts = &exts;
    dialog.show();
    // An empty extension still gets its own row, and the last one's bytes show decoded as UTF-8.
    QCOMPARE(ComboItems(box), (QStringList{"*.*", ".txt", ".doc", "", QStringLiteral(".图")}));
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY(!box->isEditable());
    QCOMPARE(box->maxVisibleItems(), 20);
    QCOMPARE(dialog.ChosenExt, std::string());
  }

  void theListOpensWithAtMostTwentyRowsVisible() {
    ScriptedInteraction ui;
    TFrmFilter dialog(ui);
    std::vector<std::string> exts;
    for (int i = 0; i < 40; ++i) exts.push_back(".e" + std::to_string(i));
    dialog.Exts = &exts;
    dialog.show();
    auto* box = dialog.findChild<QComboBox*>("CmbExts");
    box->showPopup();
    const QAbstractItemView* view = box->view();
    // With 40 items, the popup's height divided by one row's height gives the number of visible
    // rows.
    QCOMPARE(view->viewport()->height() / view->sizeHintForRow(0), 20);
    box->hidePopup();
  }

  void captionLabelsLayoutAndTabOrder() {
    ScriptedInteraction ui;
    TFrmFilter dialog(ui);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("过滤文件"));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QCOMPARE(dialog.findChild<QGroupBox*>("GroupBox1")->title(), QStringLiteral("过滤方式"));
    QCOMPARE(dialog.findChild<QLabel*>("StaticText1")->text(), QStringLiteral("文件类型"));
    auto* hint = dialog.findChild<QLabel*>("StaticText2");
    QCOMPARE(hint->text(), QStringLiteral("软件将只保留选定的文件类型的文件。"));
    QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    auto* ok = dialog.findChild<QPushButton*>("BtnOK");
    auto* cancel = dialog.findChild<QPushButton*>("BtnCancel");
    QCOMPARE(ok->text(), QStringLiteral("确定"));
    QCOMPARE(cancel->text(), QStringLiteral("取消"));

    CheckPlaces(dialog);
    QCOMPARE(TabOrder(dialog, "CmbExts"), (QStringList{"CmbExts", "BtnOK", "BtnCancel"}));
  }

  // OK on all files counts as cancelling, yet ChosenExt is still set to the item's text.
  void okOnAllFilesClosesAsCancelled() {
    Pick p;
    QCOMPARE(p.Ok(0), int(QDialog::Rejected));
    QCOMPARE(p.dialog.ChosenExt, std::string("*.*"));
  }

  void okOnAnExtensionGivesItsExactBytes() {
    const struct {
      int index;
      std::string expected;
    } cases[] = {{1, ".txt"}, {2, ""}, {3, ".\x80"}, {4, ".\x81"}};
    for (const auto& c : cases) {
      Pick p;
      p.exts = {".txt", "", ".\x80", ".\x81"};  // the last two show alike
      QCOMPARE(p.Ok(c.index), int(QDialog::Accepted));
      // The two extensions that are not UTF-8 come back distinct, so the choice goes by index and
      // not by the shown text.
      QCOMPARE(p.dialog.ChosenExt, c.expected);
    }
  }

  void anEmptyListOffersOnlyAllFiles() {
    // A Pick whose extension list is left empty.
    Pick p;
    QCOMPARE(p.Ok(0), int(QDialog::Rejected));
    QCOMPARE(ComboItems(p.dialog.findChild<QComboBox*>("CmbExts")), QStringList{"*.*"});
  }
};

QTEST_MAIN(TFrmFilterTest)
#include "TFrmFilterTest.moc"
