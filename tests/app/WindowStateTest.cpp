#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "support/MainWindowFixture.h"

using namespace quenlo;

namespace {

QRect FreeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString SettingsFile(const std::string& configHome) {
  return QString::fromStdString(configHome) + "/quenlo-rename/quenlo-rename.conf";
}

QStringList Widths(MainWindowFixture& f) {
  QStringList widths;
  for (int c = 0; c < 5; ++c) widths << QString::number(f.List()->columnWidth(c));
  return widths;
}

QHeaderView* Columns(MainWindowFixture& f) { return f.List()->horizontalHeader(); }

}  // namespace

class WindowStateTest : public QObject {
  Q_OBJECT

 private slots:
  // With a fresh home the restored window shows every column; closed, it
  // leaves its restored size and place and its columns for the next start,
  // and never the list.
  void theRestoredWindowAndTheColumnsComeBackFromTheLastRun() {
    TestDir home;
    const std::string config = home.Path("config");
    QRect placed;
    {
      MainWindowFixture f(config);
      QCOMPARE(f.window.geometry().size(), QSize(1000, 600).boundedTo(FreeArea().size()));
      QCOMPARE(f.window.geometry().center(), FreeArea().center());
      QVERIFY(!QFile::exists(SettingsFile(config)));
      f.AddNumbered(3);
      placed = QRect(FreeArea().topLeft() + QPoint(20, 30), QSize(500, 400));
      f.window.setGeometry(placed);
      Columns(f)->resizeSection(0, 321);
      Columns(f)->moveSection(5, 0);  // 位置 first
      f.window.close();
    }
    QVERIFY(QFile::exists(SettingsFile(config)));
    MainWindowFixture again(config);
    QCOMPARE(again.window.geometry(), placed);
    QCOMPARE(again.List()->columnWidth(0), 321);
    QCOMPARE(Columns(again)->logicalIndex(0), 5);
    QCOMPARE(Columns(again)->logicalIndex(1), 0);
    QCOMPARE(again.window.List().Count(), 0u);
    QCOMPARE(again.Status(), QStringLiteral(" 就绪..."));
  }

  // A place off every screen, say of a screen since unplugged, and values
  // that this program did not write are passed over.
  void aSavedPlaceOffEveryScreenAndBrokenValuesArePassedOver() {
    TestDir home;
    const std::string config = home.Path("config");
    {
      QSettings saved(SettingsFile(config), QSettings::IniFormat);
      saved.setValue("MainWindow/RestoredGeometry", QRect(-20000, -20000, 640, 480));
      saved.setValue("MainWindow/ColumnWidths", QStringList{"1", "x"});
      saved.setValue("MainWindow/ColumnOrder", QStringList{"0", "0", "1", "2", "3", "4"});
    }
    MainWindowFixture f(config);
    QCOMPARE(f.window.geometry().size(), QSize(640, 480).boundedTo(FreeArea().size()));
    QCOMPARE(f.window.geometry().center(), FreeArea().center());
    QCOMPARE(Widths(f), (QStringList{"200", "100", "200", "100", "75"}));
    for (int c = 0; c < 6; ++c) QCOMPARE(Columns(f)->logicalIndex(c), c);
  }

  // 位置 takes the rest of the width; a double click on a column's right edge
  // fits the column to its texts.
  void theLastColumnTakesTheRestAndADoubleClickOnAnEdgeFits() {
    MainWindowFixture f;
    f.Add({"/nowhere/a-rather-long-file-name-that-does-not-fit-in-two-hundred-pixels-at-all.txt"});
    f.window.resize(1200, 600);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QHeaderView* columns = Columns(f);
    int used = 0;
    for (int c = 0; c < 5; ++c) used += columns->sectionSize(c);
    QCOMPARE(columns->sectionSize(5), f.List()->viewport()->width() - used);

    const int edge = columns->sectionViewportPosition(0) + columns->sectionSize(0) - 1;
    QTest::mouseDClick(columns->viewport(), Qt::LeftButton, {}, QPoint(edge, columns->height() / 2));
    QVERIFY2(columns->sectionSize(0) > 200, qPrintable(QString::number(columns->sectionSize(0))));
    const int fitted = columns->sectionSize(0);
    f.List()->resizeColumnToContents(0);
    QCOMPARE(columns->sectionSize(0), fitted);
  }
};

QTEST_MAIN(WindowStateTest)
#include "WindowStateTest.moc"
