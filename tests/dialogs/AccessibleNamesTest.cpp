/*
 * Opens each dialog that has text boxes, check boxes or drop-down lists and checks through Qt's
 * accessibility interface the name a screen reader hears for one control. The data function lists
 * one row per dialog class, control object name and expected name. The test builds the dialog from
 * a map of factories keyed by class name and finds the control by object name. A combo box's own
 * name is its chosen item, so for it the test reads the first Label relation instead of its name.
 */
#include <QAccessible>
#include <QComboBox>
#include <QTest>
#include <functional>
#include <memory>

#include "dialogs/UFrmAddFolder.h"
#include "dialogs/UFrmChinese.h"
#include "dialogs/UFrmDateTime.h"
#include "dialogs/UFrmEdit.h"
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

// A screen reader tells every text box and drop-down list by a name of its
// own, not by the caption of the group box around it.
class AccessibleNamesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a dialog class and the object name of one of its controls with the name that
  // control must carry.
  void everyInputHasANameOfItsOwn_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const struct {
      const char* dialog;
      const char* control;
      QString name;
    } rows[] = {{"TFrmNum", "TxtFileName1", QStringLiteral("方式一的文字")},
                {"TFrmNum", "TxtFileName2", QStringLiteral("方式三的文字")},
                {"TFrmNum", "TxtNumStart", QStringLiteral("起始编号")},
                {"TFrmNum", "CmbNumBit", QStringLiteral("编号位数")},
                {"TFrmNum", "TxtNumInc", QStringLiteral("编号增量")},
                {"TFrmFix", "TxtPrefix", QStringLiteral("前缀")},
                {"TFrmFix", "TxtSuffix", QStringLiteral("后缀")},
                {"TFrmNewExt", "TxtExt", QStringLiteral("新扩展名")},
                {"TFrmReplace", "TxtOld", QStringLiteral("原字符")},
                {"TFrmReplace", "TxtNew", QStringLiteral("替换成")},
                {"TFrmEdit", "TxtOld", QStringLiteral("原文件名")},
                {"TFrmEdit", "TxtNew", QStringLiteral("新文件名")},
                {"TFrmHistory", "CmbFileNames", QStringLiteral("时间选择")},
                {"TFrmGarbled", "CmbEncoding", QStringLiteral("源编码")},
                {"TFrmGarbled", "ChbInvalidBytes", QStringLiteral("名称中的非 UTF-8 字节")},
                {"TFrmGarbled", "ChbMisdecoded", QStringLiteral("被误解码的名称")},
                {"TFrmAddFolder", "TxtFolder", QStringLiteral("文件夹")},
                {"TFrmAddFolder", "ChbSubfolders", QStringLiteral("包含子文件夹中的文件")},
                {"TFrmAddFolder", "ChbFolders", QStringLiteral("把文件夹本身也加入列表")},
                {"TFrmAddFolder", "ChbHidden", QStringLiteral("包含隐藏的文件和文件夹")},
                {"TFrmChinese", "CmbSimplifiedFrom", QStringLiteral("原文为")},
                {"TFrmChinese", "CmbTraditionalTo", QStringLiteral("转换为")},
                {"TFrmChinese", "CmbTone", QStringLiteral("声调")},
                {"TFrmChinese", "CmbSeparator", QStringLiteral("分隔")},
                {"TFrmInsertDelete", "TxtInsert", QStringLiteral("插入的文本")},
                {"TFrmInsertDelete", "TxtCount", QStringLiteral("删除的个数")},
                {"TFrmInsertDelete", "TxtPosition", QStringLiteral("位置")},
                {"TFrmDateTime", "CmbFormat", QStringLiteral("格式")},
                {"TFrmDateTime", "ChbNumberSame", QStringLiteral("依次加上 _1、_2…")},
                {"TFrmTemplate", "CmbTemplate", QStringLiteral("模板")},
                {"TFrmTemplate", "CmbTagEncoding", QStringLiteral("标签编码")}};
    // Rows are named "dialog.control", which keeps every row name unique because no control
    // appears twice in one dialog.
    for (const auto& row : rows)
      QTest::newRow(QByteArray(row.dialog) + "." + row.control) << row.dialog << row.control << row.name;
  }
  void everyInputHasANameOfItsOwn() {
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, name);
    // The dialog is declared after ui, dir and list, so it is destroyed before them and never
    // outlives what its factory passed in.
    ScriptedInteraction ui;
    TestDir dir;
    // An empty list is enough for the template dialog, which only needs one to be built.
    const RenameList list;
    const std::map<QString, std::function<std::unique_ptr<QDialog>()>> make = {
        {"TFrmNum", [&] { return std::make_unique<TFrmNum>(ui); }},
        {"TFrmFix", [&] { return std::make_unique<TFrmFix>(ui); }},
        {"TFrmNewExt", [&] { return std::make_unique<TFrmNewExt>(ui); }},
        {"TFrmReplace", [&] { return std::make_unique<TFrmReplace>(ui); }},
        {"TFrmEdit", [&] { return std::make_unique<TFrmEdit>(ui); }},
        {"TFrmHistory", [&] { return std::make_unique<TFrmHistory>(ui, dir.Path()); }},
        {"TFrmGarbled", [&] { return std::make_unique<TFrmGarbled>(ui); }},
        {"TFrmAddFolder", [&] { return std::make_unique<TFrmAddFolder>(ui); }},
        {"TFrmChinese", [&] { return std::make_unique<TFrmChinese>(ui, ChineseConversionOptions{}); }},
        {"TFrmInsertDelete", [&] { return std::make_unique<TFrmInsertDelete>(ui); }},
        {"TFrmDateTime", [&] { return std::make_unique<TFrmDateTime>(ui); }},
        {"TFrmTemplate", [&] { return std::make_unique<TFrmTemplate>(ui, list, TemplateChoice{}, TagSource{}); }}};
    // A class name missing from the map makes at() throw std::out_of_range, so every dialog named
    // in the data must have a factory here.
    const std::unique_ptr<QDialog> d = make.at(dialog)();
    // findChild searches all descendants by object name, so the control may sit inside group
    // boxes.
    QWidget* w = d->findChild<QWidget*>(control);
    QVERIFY(w);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
    QVERIFY(accessible);
    // Text boxes and check boxes carry their name directly, so they are compared and the test ends
    // there.
    if (!qobject_cast<QComboBox*>(w)) {
      QCOMPARE(accessible->text(QAccessible::Name), name);
      return;
    }
    // A drop-down list's name is its chosen item; the label beside it tells
    // it, before any group box around it, and a group box of its own alone.
    const auto labels = accessible->relations(QAccessible::Label);
    // Without any Label relation the combo box has nothing to name it, so the test fails before
    // indexing the list.
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels[0].first->text(QAccessible::Name), name);
  }
};

QTEST_MAIN(AccessibleNamesTest)
#include "AccessibleNamesTest.moc"
