// Translating windows and menus by the tags of their controls.
#include "nls/form_translator.h"
#include "nls/nls.h"
#include "platform/code_page.h"
#include "platform/tag.h"
#include "support/test_home.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
class TMyLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};
} // namespace

class TestFormTranslator : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<TNLS> nls;

    void Language(const QByteArray& file) {
        // The sources are UTF-8, language files are ANSI.
        WriteFile(dir.path() + "/LindarLg.t", Ansi::FromUnicode(QString::fromUtf8(file)));
        nls = std::make_unique<TNLS>();
        nls->SetFolder(dir.path());
        nls->SetLanguage("t");
        nls->CloseFile();
    }

    template <class T> static T* Make(QWidget* parent, int tag, const QString& text = "designed") {
        auto* w = new T(parent);
        SetTag(w, tag);
        if constexpr (std::is_base_of_v<QLabel, T> || std::is_base_of_v<QAbstractButton, T>) w->setText(text);
        w->setToolTip("designed hint");
        return w;
    }

private slots:
    // Labels and check boxes make "\n" a line break, buttons show it as it is.
    void captions_and_hints_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::newRow("label") << "QLabel" << 10 << "two\nlines"
                               << "designed hint";
        QTest::newRow("static text") << "TStaticText" << 10 << "two\\nlines"
                                     << "designed hint";
        QTest::newRow("button") << "QPushButton" << 10 << "two\\nlines"
                                << "hint\nline";
        QTest::newRow("radio button") << "QRadioButton" << 10 << "two\\nlines"
                                      << "hint\nline";
        QTest::newRow("check box") << "QCheckBox" << 10 << "two\nlines"
                                   << "hint\nline";
        QTest::newRow("speed button") << "QToolButton" << 10 << "designed"
                                      << "hint\nline";
        QTest::newRow("image") << "TImage" << 10 << "designed"
                               << "image hint";
        QTest::newRow("tag 0") << "QLabel" << 0 << "designed"
                               << "designed hint";
        QTest::newRow("missing key") << "QPushButton" << 11 << "designed"
                                     << "designed hint";
        QTest::newRow("subclass not listed") << "TMyLabel" << 10 << "designed"
                                             << "designed hint";
    }
    void captions_and_hints() {
        QFETCH(QString, kind);
        QFETCH(int, tag);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        Language("[Common]\r\n0=zero\r\n10=two\\nlines\r\n[CommonHint]\r\n0=zero\r\n10=hint\\nline\r\n10010="
                 "image hint\r\n");
        QWidget form;
        QWidget* w = nullptr;
        if (kind == "QLabel") w = Make<QLabel>(&form, tag);
        if (kind == "TStaticText" || kind == "TImage") {
            w = Make<QLabel>(&form, tag);
            w->setProperty("VclClass", kind);
        }
        if (kind == "TMyLabel") w = Make<TMyLabel>(&form, tag);
        if (kind == "QPushButton") w = Make<QPushButton>(&form, tag);
        if (kind == "QRadioButton") w = Make<QRadioButton>(&form, tag);
        if (kind == "QCheckBox") w = Make<QCheckBox>(&form, tag);
        if (kind == "QToolButton") w = Make<QToolButton>(&form, tag);
        QVERIFY(w);
        TranslateForm(*nls, &form, true);
        const QString text = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                      : qobject_cast<QAbstractButton*>(w)->text();
        QCOMPARE(text, caption);
        QCOMPARE(w->toolTip(), hint);
        QVERIFY(!nls->IsOpen());
    }

    // Items come from base x 100 + i, where the base is the "Common" entry of
    // the tag read as a number, or the tag itself.
    void combo_base_data() {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("entry 7") << QByteArray("52=7\r\n") << QStringList{"seven 0", "seven 1", "c"};
        QTest::newRow("no entry") << QByteArray() << QStringList{"own\n0", "own 1", "c"};
        QTest::newRow("not a number") << QByteArray("52=Typ\r\n") << QStringList{"own\n0", "own 1", "c"};
        QTest::newRow("minus one") << QByteArray("52=-1\r\n") << QStringList{"own\n0", "own 1", "c"};
        QTest::newRow("huge base") << QByteArray("52=2147483647\r\n") << QStringList{"a", "b", "c"};
    }
    void combo_base() {
        QFETCH(QByteArray, base);
        QFETCH(QStringList, items);
        Language("[Common]\r\n" + base + "700=seven 0\r\n701=seven 1\r\n5200=own\\n0\r\n5201=own 1\r\n");
        QWidget form;
        auto* combo = Make<QComboBox>(&form, 52);
        combo->addItems({"a", "b", "c"});
        combo->setCurrentIndex(2);
        TranslateForm(*nls, &form, true);
        QStringList got;
        for (int i = 0; i < combo->count(); ++i)
            got << combo->itemText(i);
        QCOMPARE(got, items);
        QCOMPARE(combo->currentIndex(), 2);
    }

    // A tab control's hint: only the part before its first colon is translated.
    void tab_control_colon_rule_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("hint");
        QTest::newRow("no colon") << QByteArray("30=Linka") << "Line"
                                  << "Line";
        QTest::newRow("label: value") << QByteArray("30=Linka") << "Line: 21"
                                      << "Linka: 21";
        QTest::newRow("first colon") << QByteArray("30=Linka") << "a:b:c"
                                     << "Linka:b:c";
        QTest::newRow("escaped") << QByteArray("30=L\\nA") << "Line: 21"
                                 << "L\nA: 21";
        QTest::newRow("no entry") << QByteArray("31=Linka") << "Line: 21"
                                  << "Line: 21";
    }
    void tab_control_colon_rule() {
        QFETCH(QByteArray, entry);
        QFETCH(QString, current);
        QFETCH(QString, hint);
        Language("[Common]\r\n30=Jedna\r\n31=Dva\r\n[CommonHint]\r\n" + entry + "\r\n");
        QWidget form;
        auto* tabs = Make<QTabBar>(&form, 30);
        tabs->addTab("one");
        tabs->addTab("two");
        tabs->addTab("three");
        tabs->setCurrentIndex(1);
        tabs->setToolTip(current);
        TranslateForm(*nls, &form, true);
        QCOMPARE(tabs->toolTip(), hint);
        QCOMPARE(tabs->tabText(0), QString("Jedna"));
        QCOMPARE(tabs->tabText(1), QString("Dva"));
        QCOMPARE(tabs->tabText(2), QString("three"));
        QCOMPARE(tabs->currentIndex(), 1);
        // The hint-only pass applies the same rule.
        tabs->setToolTip(current);
        TranslateHints(*nls, &form, true);
        QCOMPARE(tabs->toolTip(), hint);
    }

    // Containers pass the translation on; a form's caption, memo lines,
    // radio groups, pages, grids and navigators follow their keys.
    void containers_and_lists() {
        Language("[Common]\r\n"
                 "5=Okno\r\n20=Skupina\r\n21=uvnitř\r\n30=Stránka\r\n31=na stránce\r\n"
                 "40=Volba\r\n41=první\r\n42=druhá\r\n50=řádek 1\r\n51=řádek 2\r\n"
                 "60:NAME=Jméno\r\n7001=Datum\r\n70=v rolování\r\n"
                 "[CommonHint]\r\n80=První\r\n81=Předchozí\r\n");
        QWidget form;
        SetTag(&form, 5);
        form.setWindowTitle("Window");
        auto* group = Make<QGroupBox>(&form, 20);
        group->setTitle("Group");
        auto* panel = new QWidget(group);
        auto* inner = Make<QLabel>(panel, 21);
        auto* pages = new QTabWidget(&form);
        auto* page = new QWidget;
        SetTag(page, 30);
        pages->addTab(page, "Page");
        auto* onPage = Make<QLabel>(page, 31);
        auto* radios = Make<QGroupBox>(&form, 40);
        radios->setProperty("VclClass", "TRadioGroup");
        auto* r1 = Make<QRadioButton>(radios, 0, "one");
        auto* r2 = Make<QRadioButton>(radios, 0, "two");
        auto* r3 = Make<QRadioButton>(radios, 0, "three");
        auto* memo = Make<QPlainTextEdit>(&form, 50);
        memo->setPlainText("line 1\nline 2\nline 3");
        auto* grid = Make<QTableView>(&form, 60);
        QStandardItemModel model(0, 2);
        model.setHeaderData(0, Qt::Horizontal, "Name");
        model.setHeaderData(0, Qt::Horizontal, "NAME", Qt::UserRole);
        model.setHeaderData(1, Qt::Horizontal, "City");
        model.setHeaderData(1, Qt::Horizontal, "CITY", Qt::UserRole);
        grid->setModel(&model);
        auto* strings = Make<QTableWidget>(&form, 61);
        strings->setColumnCount(3);
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem("title");
            item->setData(Qt::UserRole, 7001);
            strings->setHorizontalHeaderItem(c, item);
        }
        auto* scroll = new QScrollArea(&form);
        auto* content = new QWidget;
        auto* scrolled = Make<QLabel>(content, 70);
        scroll->setWidget(content);
        auto* navigator = Make<QWidget>(&form, 80);
        navigator->setProperty("VclClass", "TDBNavigator");
        QToolButton* nav[3];
        for (auto*& b : nav)
            b = Make<QToolButton>(navigator, 0);

        TranslateForm(*nls, &form, true);
        QCOMPARE(form.windowTitle(), QString("Okno"));
        QCOMPARE(group->title(), QString("Skupina"));
        QCOMPARE(inner->text(), QString("uvnitř"));
        QCOMPARE(pages->tabText(0), QString("Stránka"));
        QCOMPARE(onPage->text(), QString("na stránce"));
        QCOMPARE(radios->title(), QString("Volba"));
        QCOMPARE(r1->text(), QString("první"));
        QCOMPARE(r2->text(), QString("druhá"));
        QCOMPARE(r3->text(), QString("three"));
        QCOMPARE(memo->toPlainText(), QString("řádek 1\nřádek 2\nline 3"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Jméno"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("City"));
        QCOMPARE(strings->horizontalHeaderItem(0)->text(), QString("title"));
        QCOMPARE(strings->horizontalHeaderItem(2)->text(), QString("Datum"));
        QCOMPARE(scrolled->text(), QString("v rolování"));
        QCOMPARE(nav[0]->toolTip(), QString("První"));
        QCOMPARE(nav[1]->toolTip(), QString("Předchozí"));
        QCOMPARE(nav[2]->toolTip(), QString()); // default empty
    }

    // The hint pass touches hints only; a missing entry keeps the hint.
    void hints_only() {
        Language("[Common]\r\n1=Okno\r\n10=popisek\r\n[CommonHint]\r\n11=tlačítko\r\n10600=klávesa\r\n");
        QWidget form;
        SetTag(&form, 1);
        form.setWindowTitle("Window");
        auto* label = Make<QLabel>(&form, 10);
        auto* panel = new QWidget(&form);
        auto* button = Make<QToolButton>(panel, 11);
        auto* key = Make<QLabel>(&form, 600);
        key->setProperty("VclClass", "TImage");
        auto* other = Make<QLabel>(&form, 601);
        other->setProperty("VclClass", "TImage");
        other->setToolTip("DSS 1");
        TranslateHints(*nls, &form, true);
        QCOMPARE(form.windowTitle(), QString("Window"));
        QCOMPARE(label->text(), QString("designed"));
        QCOMPARE(button->toolTip(), QString("tlačítko"));
        QCOMPARE(key->toolTip(), QString("klávesa"));
        QCOMPARE(other->toolTip(), QString("DSS 1"));
    }

    // Items with a tag get their caption and hint; sub-items are handled
    // whatever the tag of their parent.
    void menus() {
        Language("[Menu]\r\n101=Otevřít\r\n5=Vnořená\r\n0=nula\r\n[MenuHint]\r\n101=Otevře spojení\r\n");
        QMenu menu;
        QAction* open = menu.addAction("Open");
        SetTag(open, 101);
        QMenu* sub = menu.addMenu("Sub");
        QMenu* languages = sub->addMenu("Languages");
        QAction* nested = languages->addAction("Nested");
        SetTag(nested, 5);
        QAction* code = languages->addAction("cz");
        nls->OpenFile();
        TranslateMenu(*nls, menu.actions());
        nls->CloseFile();
        QCOMPARE(open->text(), QString("Otevřít"));
        QCOMPARE(open->statusTip(), QString("Otevře spojení"));
        QCOMPARE(sub->menuAction()->text(), QString("Sub"));
        QCOMPARE(nested->text(), QString("Vnořená"));
        QCOMPARE(code->text(), QString("cz"));
    }

    // Without a language object or a file nothing changes and nothing fails.
    void no_language() {
        nls.reset();
        QVERIFY(!TNLS::Instance());
        QWidget form;
        auto* label = Make<QLabel>(&form, 10);
        TranslateForm(&form, true);
        QCOMPARE(label->text(), QString("designed"));
        Language("\xff\xfe[Commo\r\n10=x\r\n=x\r\n[Texty]\r\n");
        TranslateForm(*nls, &form, true);
        QCOMPARE(label->text(), QString("designed"));
    }
};

QTEST_MAIN(TestFormTranslator)
#include "test_form_translator.moc"
